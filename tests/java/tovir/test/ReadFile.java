package tovir.test;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * A command-line program: reads the file named by its first argument, relative to
 * where it runs, and prints as one JSON object what it read ("content" is null when
 * the file cannot be read) and where it believes it runs. A relative name is opened
 * through the process's current folder, while user.dir only names a folder: the two
 * disagree when -Duser.dir stands in for the working folder.
 */
public class ReadFile {
    public static void main(String[] args) {
        File file = new File(args[0]);
        String content;
        try {
            content = Report.quote(Files.readString(Path.of(args[0]), StandardCharsets.UTF_8));
        } catch (IOException e) {
            content = "null";
        }
        StringBuilder out = new StringBuilder("{");
        Report.field(out, "content", content).append(',');
        Report.field(out, "exists", Boolean.toString(file.exists())).append(',');
        Report.field(out, "absolutePath", Report.quote(file.getAbsolutePath())).append(',');
        Report.field(out, "userDir", Report.quote(System.getProperty("user.dir"))).append(',');
        Report.field(out, "workingFolder", Report.quote(new File(".").getAbsolutePath())).append(',');
        Report.field(out, "classPath", Report.quote(System.getProperty("java.class.path"))).append(',');
        Report.field(out, "libraryPath", Report.quote(System.getProperty("java.library.path")));
        System.out.println(out.append('}'));
    }
}
