package tovir.test;

/** A main class whose static initialiser ends the process with the status -Dtovir.test.exit gives (3). */
public class ExitInInit {
    static {
        System.exit(Integer.getInteger("tovir.test.exit", 3));
    }

    public static void main(String[] args) {
        System.out.println("not reached");
    }
}
