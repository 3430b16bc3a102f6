package tovir.test;

/** A class that can be found but has no main. */
public class NoMain {
    public static void notMain(String[] args) {
        System.out.println("never called");
    }
}
