package example.demo;

import java.lang.management.ManagementFactory;
import java.util.List;

/**
 * The tovir demo: a plain Java program that reports what the launcher handed it.
 * Everything it prints comes from the running VM, so the report shows what the
 * .lap file really did: which JVM was chosen, the heap it was sized to, the class
 * path built from the jars folder, the system properties and the arguments.
 */
public final class DemoApp {
    private static final long MB = 1024 * 1024;

    private DemoApp() {
    }

    public static void main(String[] args) {
        ProcessHandle self = ProcessHandle.current();
        Runtime runtime = Runtime.getRuntime();
        List<String> options = ManagementFactory.getRuntimeMXBean().getInputArguments();

        System.out.println("tovir demo: Java is running inside the launcher's own process");
        line("process", "pid " + self.pid() + ", " + self.info().command().orElse("?"));
        line("JVM", System.getProperty("java.vm.name") + " (" + System.getProperty("java.vm.vendor") + ")");
        line("Java home", System.getProperty("java.home"));
        line("version", System.getProperty("java.version") + " (runtime " + Runtime.version() + ")");
        line("heap", "max " + runtime.maxMemory() / MB + " MB, initial " + runtime.totalMemory() / MB + " MB");
        line("JVM options", String.join(" ", options));
        line("class path", System.getProperty("java.class.path"));
        line("app.home", System.getProperty("app.home"));
        line("arguments", args.length + " " + String.join(" | ", args));
    }

    private static void line(String label, String value) {
        System.out.printf("  %-12s %s%n", label + ":", value);
    }
}
