package tovir.test;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

// An exception out of main, with a handler of its own, a worker still running and a
// shutdown hook: each must have its say, in java's order. The worker ends once the handler
// has run (or, where it never runs, after a minute), however slow the machine.
public class UncaughtHandler {
    public static void main(String[] args) {
        CountDownLatch handled = new CountDownLatch(1);
        Thread.setDefaultUncaughtExceptionHandler((thread, thrown) -> {
            System.out.println("handler: " + thread.getName() + " " + thrown.getMessage());
            handled.countDown();
        });
        Runtime.getRuntime().addShutdownHook(new Thread(() -> System.out.println("hook ran")));
        Thread worker = new Thread(() -> {
            try {
                handled.await(60, TimeUnit.SECONDS);
            } catch (InterruptedException ignored) {
            }
            System.out.println("worker done");
        });
        worker.start();
        throw new IllegalStateException("out of main");
    }
}
