package tovir.test;

/** A main class whose static initialiser does not end (for as long as a test waits). */
public class HangInInit {
    static {
        try {
            Thread.sleep(600_000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    public static void main(String[] args) {
        System.out.println("not reached");
    }
}
