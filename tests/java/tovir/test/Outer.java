package tovir.test;

/** A main class nested in another: the VM names it tovir.test.Outer$Inner. */
public class Outer {
    public static class Inner {
        public static void main(String[] args) {
            System.out.println("Inner");
        }
    }
}
