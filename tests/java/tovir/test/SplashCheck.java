package tovir.test;

import java.awt.SplashScreen;
import java.io.IOException;

/** Says whether the VM sees a splash screen, then runs until a line arrives on stdin. */
public class SplashCheck {
    public static void main(String[] args) throws IOException {
        SplashScreen splash = SplashScreen.getSplashScreen();
        System.out.println(splash == null ? "splash none" : "splash " + splash.getImageURL());
        for (int c = System.in.read(); c != '\n' && c != -1; c = System.in.read()) {
            // until the test has looked at the screen
        }
        System.out.println("main ended");
    }
}
