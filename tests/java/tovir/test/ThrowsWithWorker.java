package tovir.test;

import java.io.BufferedWriter;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.concurrent.CountDownLatch;

/**
 * main throws while a non-daemon worker is still writing the file named by the first
 * argument through a buffer, and a shutdown hook is registered. The file holds every
 * line only when the worker was let finish, and the hook's line after them only when
 * the hook ran after the worker. The hook also writes to standard error, where the
 * launcher's failure line must follow it.
 */
public class ThrowsWithWorker {
    public static void main(String[] args) throws InterruptedException {
        Path file = Path.of(args[0]);
        CountDownLatch writing = new CountDownLatch(1);
        Thread worker = new Thread(() -> {
            try (BufferedWriter out = Files.newBufferedWriter(file)) {
                writing.countDown();
                for (int i = 1; i <= 5; i++) {
                    Thread.sleep(200);
                    out.write("line " + i + "\n");
                }
                out.write("worker finished\n");
            } catch (IOException e) {
                throw new UncheckedIOException(e);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }, "worker");
        worker.setDaemon(false);
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            try {
                Files.writeString(file, "shutdown hook\n", StandardOpenOption.APPEND);
            } catch (IOException e) {
                throw new UncheckedIOException(e);
            }
            System.err.println("shutdown hook ran");
        }));
        worker.start();
        writing.await();
        System.out.println("main throws");
        throw new IllegalStateException("thrown while the worker writes");
    }
}
