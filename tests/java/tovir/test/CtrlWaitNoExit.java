package tovir.test;

import java.io.IOException;

/** Like CtrlWait, but without initiateExit: a console event finds nothing to call. */
public class CtrlWaitNoExit {
    public static void main(String[] args) throws IOException {
        System.out.println("waiting");
        for (int c = System.in.read(); c != '\n' && c != -1; c = System.in.read()) {
            // until the test lets it end
        }
        System.out.println("main ended");
    }
}
