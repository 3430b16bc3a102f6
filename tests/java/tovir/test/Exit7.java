package tovir.test;

/** Ends the process from Java with its own status; its shutdown hook must still run. */
public class Exit7 {
    public static void main(String[] args) {
        Runtime.getRuntime().addShutdownHook(new Thread(() -> System.out.println("shutdown hook ran")));
        System.out.println("exiting with 7");
        System.exit(7);
    }
}
