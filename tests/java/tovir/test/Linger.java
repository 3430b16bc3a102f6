package tovir.test;

/** main returns while a non-daemon thread goes on for another second. */
public class Linger {
    public static void main(String[] args) {
        Thread worker = new Thread(() -> {
            try {
                Thread.sleep(1000);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            System.out.println("worker ended");
        });
        worker.setDaemon(false);
        worker.start();
        System.out.println("main returned");
    }
}
