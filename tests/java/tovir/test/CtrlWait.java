package tovir.test;

import java.io.IOException;

/**
 * Runs until a line (or the end) arrives on standard input. Each initiateExit call is
 * printed with the thread it came on; a shutdown hook shows when the VM's own handling
 * ended the program instead.
 */
public class CtrlWait {
    private static final Thread mainThread = Thread.currentThread();

    public static void initiateExit(int code) {
        Thread current = Thread.currentThread();
        System.out.println("initiateExit(" + code + ") main-thread=" + (current == mainThread) + " daemon="
                + current.isDaemon());
    }

    public static void main(String[] args) throws IOException {
        Runtime.getRuntime().addShutdownHook(new Thread(() -> System.out.println("shutdown hook")));
        System.out.println("waiting");
        for (int c = System.in.read(); c != '\n' && c != -1; c = System.in.read()) {
            // until the test lets it end
        }
        System.out.println("main ended");
    }
}
