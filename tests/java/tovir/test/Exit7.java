package tovir.test;

/** Ends the process from Java with its own status. */
public class Exit7 {
    public static void main(String[] args) {
        System.out.println("exiting with 7");
        System.exit(7);
    }
}
