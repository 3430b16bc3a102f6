#include "pack/PackMain.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>

#include "check/CheckRun.h"
#include "common/Failure.h"
#include "common/Text.h"
#include "pack/ApplicationLap.h"
#include "pack/PackArguments.h"
#include "pack/PackJars.h"
#include "pack/PngImage.h"
#include "pack/WindowsBranding.h"
#include "platform/ConsoleOutput.h"
#include "platform/Files.h"
#include "platform/OutputFiles.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/ReadOnlyFile.h"
#include "platform/Text.h"

namespace {

constexpr int packFailedStatus = 1, packUsageStatus = 2;

// A failure of the packing itself: the message after "tovir-pack: error: ".
[[noreturn]] void fail(const std::wstring& text) {
    throw FailureMessage(text);
}

void say(const std::wstring& text) {
    platform::writeText(stdout, "tovir-pack: " + encodeUtf8(escapeControlCharacters(text)) + "\n");
}

void warn(const std::wstring& text) {
    platform::writeText(stderr, "tovir-pack: warning: " + encodeUtf8(escapeControlCharacters(text)) + "\n");
}

std::wstring join(const std::wstring& folder, const std::wstring& name) {
    return folder.empty() || folder.back() == platform::pathSeparator ? folder + name : folder + platform::pathSeparator + name;
}

std::wstring fileNameOf(const std::wstring& path) {
    const std::size_t at = path.find_last_of(platform::pathSeparator == L'/' ? L"/" : L"/\\");
    return at == std::wstring::npos ? path : path.substr(at + 1);
}

std::wstring folderOf(const std::wstring& path) {
    const std::size_t at = path.find_last_of(platform::pathSeparator == L'/' ? L"/" : L"/\\");
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at);
}

std::string readWhole(const std::wstring& path, const std::wstring& what) {
    std::string bytes;
    if (platform::pathKind(path) != platform::PathKind::file ||
        platform::readConfigurationFile(path, bytes) != platform::FileRead::done)
        fail(L"cannot read " + what + L" " + path);
    return bytes;
}

bool isWindows(const std::wstring& target) {
    return startsWith(target, L"win");
}

// Where the launcher of a target is: FOLDER/TARGET/tovir[.exe] with --launchers; else
// the launcher beside tovir-pack for its own target, launchers/TARGET/ beside it for others.
std::wstring launcherOfTarget(const PackCommand& command, const std::wstring& target) {
    const std::wstring file = std::wstring(L"tovir") + (isWindows(target) ? L".exe" : L"");
    if (!command.launchers.empty()) return join(join(command.launchers, target), file);
    const std::wstring here = folderOf(platform::executablePath());
    if (target == TOVIR_PACK_TARGET) return join(here, file);
    return join(join(join(here, L"launchers"), target), file);
}

void writeFile(const std::wstring& path, const std::string& bytes, bool executable) {
    if (!platform::writeNewFile(path, bytes, executable)) fail(L"cannot write " + path + L" (it must not exist yet)");
}

void makeFolder(const std::wstring& path) {
    if (!platform::makeFolder(path)) fail(L"cannot make the folder " + path + L", or a link or file is there");
}

// The folders of a path below lib/, then the file.
void writeBelow(const std::wstring& folder, const std::wstring& relative, const std::string& bytes) {
    std::wstring path = folder;
    std::size_t from = 0;
    for (std::size_t slash; (slash = relative.find(L'/', from)) != std::wstring::npos; from = slash + 1) {
        path = join(path, relative.substr(from, slash - from));
        makeFolder(path);
    }
    writeFile(join(path, relative.substr(from)), bytes, false);
}

constexpr std::size_t noMainJar = static_cast<std::size_t>(-1);

struct Application {
    JarSet jars;
    std::size_t mainJar = noMainJar;  // the executable jar's index; none: --main-class

    const PackedJar* executableJar() const { return mainJar == noMainJar ? nullptr : &jars.jars[mainJar]; }
    VersionInfo version;
    std::wstring productName, description;
    std::vector<IconImage> icons;
    std::string linuxIcon;  // the PNG written beside a Linux application; empty: none
    std::string manifest;
    std::string splash;
};

std::wstring attribute(const PackedJar* jar, const char* name) {
    if (!jar) return L"";
    const std::optional<std::string> value = manifestAttribute(jar->manifestText, name);
    std::wstring text = value ? decodeText(value->data(), value->size(), TextEncoding::utf8) : std::wstring();
    return withoutControlCharacters(trim(text));
}

void readIcon(const PackCommand& command, Application& app) {
    if (command.icon.empty()) return;
    const std::string bytes = readWhole(command.icon, L"the icon");
    std::string error;
    RgbaImage picture;
    if (bytes.compare(0, 4, std::string("\0\0\1\0", 4)) == 0) {
        if (!readIcoFile(bytes, app.icons, error)) fail(L"the icon " + command.icon + L": " + platform::fromUtf8(error));
        // Linux shows a PNG: the largest image of the .ico.
        const IconImage* largest = &app.icons.front();
        for (const IconImage& image : app.icons)
            if ((image.width == 0 ? 256 : image.width) > (largest->width == 0 ? 256 : largest->width)) largest = &image;
        const bool forLinux = std::any_of(command.targets.begin(), command.targets.end(),
                                          [](const std::wstring& target) { return !isWindows(target); });
        if (!forLinux) return;
        if (!iconImagePixels(*largest, picture, error))
            warn(L"the icon " + command.icon + L" gives the Linux folder no icon: " + platform::fromUtf8(error));
        else if (largest->data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
            app.linuxIcon = largest->data;
        else
            app.linuxIcon = writePng(picture);
    } else if (readPng(bytes, picture, error)) {
        app.icons = iconImagesOf(picture);
        app.linuxIcon = bytes;
    } else {
        fail(L"the icon " + command.icon + L" is neither an .ico file nor a PNG file this reads: " + platform::fromUtf8(error));
    }
}

Application readApplication(const PackCommand& command) {
    Application app;
    app.jars = collectJars(command.input);
    if (!app.jars.error.empty()) fail(app.jars.error);
    for (const std::wstring& warning : app.jars.warnings) warn(warning);
    if (command.mainClass.empty()) {
        for (std::size_t i = 0; i < app.jars.given; ++i) {
            if (!app.jars.jars[i].manifest.mainClass) continue;
            if (app.executableJar())
                fail(L"both " + app.executableJar()->relative + L" and " + app.jars.jars[i].relative +
                     L" name a Main-Class; give --main-class");
            app.mainJar = i;
        }
        if (!app.executableJar())
            fail(L"no jar's manifest names a Main-Class (no main manifest attribute, in " + fileNameOf(command.input) +
                 L"); give --main-class");
    }
    const PackedJar* described = app.executableJar() ? app.executableJar() : &app.jars.jars.front();
    app.productName = !command.productName.empty() ? command.productName : attribute(described, "Implementation-Title");
    if (app.productName.empty()) app.productName = command.name;
    app.description = command.description.empty() ? app.productName : command.description;
    std::wstring version = !command.appVersion.empty() ? command.appVersion : attribute(described, "Implementation-Version");
    if (version.empty()) version = L"1.0.0";
    if (!versionNumbers(version, app.version.fileVersion)) {
        if (!command.appVersion.empty()) fail(L"--app-version " + version + L" does not begin with a number up to 65535");
        app.version.fileVersion = {};
    }
    app.version.productVersion = app.version.fileVersion;
    const std::wstring company = !command.company.empty() ? command.company : attribute(described, "Implementation-Vendor");
    const std::wstring exe = command.name + L".exe";
    const std::pair<const char16_t*, std::wstring> strings[] = {
        {u"CompanyName", company},          {u"FileDescription", app.description}, {u"FileVersion", version},
        {u"InternalName", command.name},    {u"LegalCopyright", command.copyright}, {u"OriginalFilename", exe},
        {u"ProductName", app.productName},  {u"ProductVersion", version},
    };
    for (const auto& [key, value] : strings) app.version.strings.emplace_back(key, platform::toUtf16(value));
    readIcon(command, app);
    if (!command.manifest.empty()) app.manifest = readWhole(command.manifest, L"the manifest");
    if (!command.splash.empty()) app.splash = readWhole(command.splash, L"the splash image");
    return app;
}

// The output folder, made and empty: a folder that holds something is emptied only with --force.
void prepareFolder(const std::wstring& folder, bool force) {
    if (platform::isLink(folder)) fail(folder + L" is a link; give a folder of its own");
    if (!platform::makeFolder(folder)) fail(L"cannot make the folder " + folder);
    if (platform::folderNames(folder).empty()) return;
    if (!force) fail(folder + L" is not empty; give --force to replace what it holds");
    if (!platform::emptyFolder(folder)) fail(L"cannot empty " + folder);
}

void makeTarget(const PackCommand& command, const Application& app, const std::wstring& target, const std::wstring& folder) {
    const bool windows = isWindows(target);
    const std::wstring launcherPath = launcherOfTarget(command, target);
    std::string launcher = readWhole(launcherPath, L"the " + target + L" launcher");
    if (windows) {
        WindowsBranding branding;
        branding.name = command.name;
        branding.version = app.version;
        branding.icons = app.icons;
        branding.manifest = app.manifest;
        branding.description = app.description;
        branding.console = command.console;
        std::string made, error;
        if (!brandLauncher(launcher, branding, made, error))
            fail(L"cannot rewrite the launcher " + launcherPath + L": " + platform::fromUtf8(error));
        launcher = made;
    }
    prepareFolder(folder, command.force);
    const std::wstring bin = join(folder, L"bin"), lib = join(folder, L"lib");
    makeFolder(bin);
    makeFolder(lib);
    writeFile(join(bin, command.name + (windows ? L".exe" : L"")), launcher, true);
    for (const PackedJar& jar : app.jars.jars) writeBelow(lib, jar.relative, readWhole(jar.source, L"the jar"));

    const std::wstring separator = windows ? L"\\" : L"/";
    LapContent lap;
    lap.madeFrom = fileNameOf(command.input);
    if (app.executableJar()) {
        lap.mainJar = L"lib" + separator + app.executableJar()->relative;
    } else {
        lap.mainClass = command.mainClass;
    }
    lap.minJava = command.minJava;
    lap.maxJava = command.maxJava;
    lap.maxHeap = command.maxHeap;
    lap.maxHeapPercent = command.maxHeapPercent;
    lap.downloadUrl = command.downloadUrl;
    lap.startupArchive = command.startupArchive;
    if (!app.splash.empty()) {
        const std::wstring name = fileNameOf(command.splash);
        writeFile(join(lib, name), app.splash, false);
        lap.splash = L"lib" + separator + name;
    }
    writeFile(join(bin, command.name + L".lap"), applicationLap(lap, command.name, windows), false);

    if (!windows) {
        const std::wstring installed = command.installFolder.empty() ? L"/opt/" + command.name : command.installFolder;
        DesktopContent desktop;
        desktop.name = app.productName;
        desktop.comment = app.description == app.productName ? std::wstring() : app.description;
        desktop.executable = installed + L"/bin/" + command.name;
        desktop.terminal = command.console;
        if (!app.linuxIcon.empty()) {
            writeFile(join(folder, command.name + L".png"), app.linuxIcon, false);
            desktop.icon = installed + L"/" + command.name + L".png";
        }
        writeFile(join(folder, command.name + L".desktop"), desktopEntry(desktop), false);
    }
    say(L"made " + folder + L" for " + target + L": bin" + separator + command.name + (windows ? L".exe" : L"") +
        L", its .lap and " + decimalText(app.jars.jars.size()) + (app.jars.jars.size() == 1 ? L" jar" : L" jars") + L" in lib");
}

// The verdict of tovir-check's rules on the folder made for this program's own target;
// the others are checked where they run.
bool checkFolder(const PackCommand& command, const std::wstring& target, const std::wstring& folder) {
    const std::wstring launcher = join(join(folder, L"bin"), command.name + (isWindows(target) ? L".exe" : L""));
    if (target != TOVIR_PACK_TARGET) {
        say(L"check " + folder + L" where it runs: tovir-check " + launcher);
        return true;
    }
    CheckCommand check;
    check.target = launcher;
    const CheckReport report = runCheck(check);
    if (exitStatus(report) == launchGoesAheadStatus) {
        say(L"checked " + launcher + L": the launch would go ahead (" + platform::fromUtf8(summaryLine(report)) + L")");
        return true;
    }
    say(L"checked " + launcher + L": the launch would fail: " + errorMessage(report) + L" (" +
        platform::fromUtf8(summaryLine(report)) + L"; tovir-check " + launcher + L" tells more)");
    return false;
}

int pack(const std::vector<std::wstring>& arguments) {
    PackCommand command = parsePackArguments(arguments);
    if (!command.valid()) {
        platform::writeText(stderr, packUsageErrorText(command));
        return packUsageStatus;
    }
    if (command.action == PackAction::help) {
        platform::writeText(stdout, packHelpText());
        return 0;
    }
    if (command.action == PackAction::version) {
        platform::writeText(stdout, packVersionText());
        return 0;
    }
    const Application app = readApplication(command);
    // The check changes the current folder, so every path is made absolute first.
    const std::wstring output = platform::absolutePath(command.output);
    if (!platform::makeFolder(output)) fail(L"cannot make the folder " + output + L", or a link or file is there");
    std::vector<std::wstring> folders;
    for (const std::wstring& target : command.targets) {
        folders.push_back(join(output, target));
        makeTarget(command, app, target, folders.back());
    }
    bool fine = true;
    for (std::size_t i = 0; i < command.targets.size(); ++i) fine = checkFolder(command, command.targets[i], folders[i]) && fine;
    // A verdict that did not reach its reader (a full disk, a closed pipe) must not look like one.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) fail(L"cannot write to standard output");
    return fine ? 0 : packFailedStatus;
}

int failed(const std::wstring& why) {
    platform::writeText(stderr, "tovir-pack: error: " + encodeUtf8(escapeControlCharacters(why)) + "\n");
    return packFailedStatus;
}

}  // namespace

int runPackCommand(const std::vector<std::wstring>& arguments) {
    try {
        return pack(arguments);
    } catch (const std::bad_alloc&) {
        std::fputs("tovir-pack: error: out of memory\n", stderr);
        return packFailedStatus;
    } catch (const std::exception& exception) {
        return failed(platform::fromUtf8(exception.what()));
    } catch (const ReportedFailure& failure) {
        return failed(failure.text);
    } catch (const FailureMessage& message) {
        return failed(message);
    } catch (...) {
        return failed(L"an unexpected exception");
    }
}
