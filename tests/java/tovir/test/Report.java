package tovir.test;

import java.io.File;
import java.lang.management.ManagementFactory;
import java.util.List;
import java.util.TreeMap;

/**
 * Prints, as one JSON object, what the launcher handed over: the arguments (an empty one
 * shows as ""), the VM's options, every system property (sun.java.command,
 * java.class.path, java.library.path, user.dir, ...) and the folder that relative file
 * names resolve to.
 */
public class Report {
    public static void main(String[] args) {
        StringBuilder out = new StringBuilder("{");
        field(out, "args", list(List.of(args))).append(',');
        field(out, "inputArguments", list(ManagementFactory.getRuntimeMXBean().getInputArguments())).append(',');
        field(out, "pid", Long.toString(ProcessHandle.current().pid())).append(',');
        field(out, "maxMemory", Long.toString(Runtime.getRuntime().maxMemory())).append(',');
        field(out, "workingFolder", quote(new File(".").getAbsolutePath())).append(',');
        TreeMap<String, String> properties = new TreeMap<>();
        for (String name : System.getProperties().stringPropertyNames())
            properties.put(name, System.getProperty(name));
        StringBuilder map = new StringBuilder("{");
        for (var entry : properties.entrySet()) {
            if (map.length() > 1) map.append(',');
            field(map, entry.getKey(), quote(entry.getValue()));
        }
        field(out, "properties", map.append('}').toString()).append('}');
        System.out.println(out);
    }

    static StringBuilder field(StringBuilder out, String name, String json) {
        return out.append(quote(name)).append(':').append(json);
    }

    static String list(List<String> items) {
        StringBuilder out = new StringBuilder("[");
        for (String item : items) {
            if (out.length() > 1) out.append(',');
            out.append(quote(item));
        }
        return out.append(']').toString();
    }

    // Everything outside printable ASCII is escaped, so the output does not depend on
    // the console's encoding.
    static String quote(String text) {
        StringBuilder out = new StringBuilder("\"");
        for (char c : text.toCharArray()) {
            if (c == '"' || c == '\\') out.append('\\').append(c);
            else if (c < 0x20 || c > 0x7e) out.append(String.format("\\u%04x", (int) c));
            else out.append(c);
        }
        return out.append('"').toString();
    }
}
