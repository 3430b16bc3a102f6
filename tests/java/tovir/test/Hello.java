package tovir.test;

/** The smallest program, for start-up benchmarks. */
public class Hello {
    public static void main(String[] args) {
        System.out.println("Hello");
    }
}
