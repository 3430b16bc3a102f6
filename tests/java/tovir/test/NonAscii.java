package tovir.test;

/**
 * A main class whose name holds letters outside ASCII, one of them outside the Basic
 * Multilingual Plane: the JVM finds it only when the launcher gives FindClass the name
 * in modified UTF-8 (that letter as two encoded surrogates, not one four-byte sequence).
 * The source file keeps an ASCII name; the class is package-private, which JNI allows.
 */
final class Grüße𐐷 {
    public static void main(String[] args) {
        System.out.println(Report.quote(Grüße𐐷.class.getName()) + " " + Report.list(java.util.List.of(args)));
    }
}
