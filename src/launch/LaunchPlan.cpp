#include "launch/LaunchPlan.h"

#include <algorithm>

#include "common/Guard.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "jvmselect/JVMCandidate.h"
#include "launch/ClassPath.h"
#include "launch/DebugRecords.h"
#include "launch/HeapSize.h"
#include "launch/JavaCommand.h"
#include "launch/StartupArchiveCache.h"
#include "launch/WorkingFolder.h"
#include "platform/Paths.h"
#include "platform/platform.h"
#include "settings/ConfigurationFileName.h"
#include "settings/Properties.h"

PathObservation::Expected PathObservation::expected() const {
    return role == Role::jarsFolder || role == Role::libraryFolder ? Expected::folder : Expected::file;
}

bool PathObservation::fits() const {
    return found == (expected() == Expected::folder ? platform::PathKind::folder : platform::PathKind::file);
}

namespace {

// The launch opens relative paths from the application folder, its current folder then.
void observe(LaunchPlan& plan, PathObservation::Role role, const std::wstring& configured,
             const std::wstring& selfHome, const platform::Disk& disk) {
    if (configured.empty()) return;
    const std::wstring path = platform::isAbsolutePath(configured) ? configured : inSelfHome(configured, selfHome);
    plan.observations.push_back({role, configured, path, disk.kind(path)});
}

std::optional<std::wstring> lastStackSize(const std::vector<std::wstring>& options) {
    std::optional<std::wstring> size;
    for (const std::wstring& option : options)
        if (startsWith(option, L"-Xss") || startsWith(option, L"-XX:ThreadStackSize=")) size = option;
    return size;
}

std::wstring classPathTheVmReads(const std::vector<std::wstring>& options) {
    const std::wstring prefix = L"-Djava.class.path=";
    std::wstring value = L".";
    for (const std::wstring& option : options)
        if (startsWith(option, prefix)) value = option.substr(prefix.size());
    return value;
}

// The heap size an option sets: "-Xmx", "-Xms", or empty for any other option.
std::wstring heapSizeKind(const std::wstring& option) {
    return startsWith(option, L"-Xmx") || startsWith(option, L"-Xms") ? option.substr(0, 4) : std::wstring();
}

// The options without the heap sizes that a later option of the same kind replaces: the
// VM would take the later one anyway, and the list shows only what counts.
std::vector<std::wstring> withoutReplacedSizes(const std::vector<std::wstring>& options,
                                               const std::vector<std::wstring>& later) {
    std::vector<std::wstring> kept;
    for (const std::wstring& option : options) {
        const std::wstring kind = heapSizeKind(option);
        const bool replaced = !kind.empty() && std::any_of(later.begin(), later.end(), [&](const std::wstring& other) {
                                  return heapSizeKind(other) == kind;
                              });
        if (!replaced) kept.push_back(option);
    }
    return kept;
}

// The user's options, each heap size kept only where no later one of its kind follows.
std::vector<std::wstring> lastOfEachSize(const std::vector<std::wstring>& options) {
    std::vector<std::wstring> kept;
    for (auto option = options.begin(); option != options.end(); ++option) {
        const std::wstring kind = heapSizeKind(*option);
        const bool replaced = !kind.empty() && std::any_of(option + 1, options.end(), [&](const std::wstring& later) {
                                  return heapSizeKind(later) == kind;
                              });
        if (!replaced) kept.push_back(*option);
    }
    return kept;
}

// Tells the program which file its user's options are read from, so that its own
// settings page writes the file the launcher reads; left out when the path cannot go
// into an option (Windows: outside the ANSI code page, without a short name).
void addUserOptionsFile(std::vector<std::wstring>& options, const std::wstring& path) {
    if (path.empty()) return;
    try {
        options.push_back(L"-Dtovir.user.options.file=" + platform::pathForVmOption(path));
    } catch (const FailureMessage&) {
    }
}

// The options in the order they reach the VM: the configured ones, the heap sizes, the
// user's own, the user's file's path, the class path and library path, then the
// closing ones. A heap size of the user's replaces the .lap's and the computed one.
void planOptions(LaunchPlan& plan, const Properties& settings, const HeapRequest& request) {
    guardedReporting(msg::settingUpInitArguments, [&] {
        const std::vector<std::wstring> user = lastOfEachSize(settings.getUserJvmOptions());
        for (const std::wstring& option : user)
            if (!heapSizeKind(option).empty()) plan.heap.userSizes.push_back(option);
        std::vector<std::wstring> options = withoutReplacedSizes(settings.getJavaSystemProperties(), user);
        const std::vector<std::wstring> heap = withoutReplacedSizes(heapOptions(heapSizes(request)), user);
        plan.heap.optionsAt = options.size();
        plan.heap.optionCount = heap.size();
        options.insert(options.end(), heap.begin(), heap.end());
        options.insert(options.end(), user.begin(), user.end());
        addUserOptionsFile(options, settings.getUserOptionsFile());
        addClassPathAndLibraryPathOptions(options, plan.jarsInClasspath, plan.libraryPath);
        const std::vector<std::wstring> closing =
            closingOptions(options, plan.mainJar.configured.empty() ? plan.mainClass : plan.mainJar.path, settings);
        options.insert(options.end(), closing.begin(), closing.end());
        plan.options = options;
    });
}

}  // namespace

LaunchPlan planLaunch(const Properties& settings, const JVMCandidate* chosen, const platform::Disk& disk) {
    LaunchPlan plan;
    const std::wstring& selfHome = settings.getSelfHomePath();
    plan.enterCallerFolder = settings.getWorkingDir() == WorkingDir::caller;
    plan.workingFolder = plan.enterCallerFolder ? settings.getCallerDir() : selfHome;
    auto forWorkingFolder = [&](const auto& paths) { return plan.enterCallerFolder ? inSelfHome(paths, selfHome) : paths; };
    const std::vector<std::wstring> jarsFolders = forWorkingFolder(settings.getClasspathJarsDirs());
    const std::vector<std::wstring> libraryFolders = forWorkingFolder(settings.getLibraryPathDirs());
    // The splash is shown before the working folder is entered, while the caller's folder
    // is whatever started the program (Explorer: bin\), so it is always made absolute.
    plan.splashFile = inSelfHome(settings.getSplashFile(), selfHome);
    plan.debugFile = forWorkingFolder(settings.getDebugFile());
    plan.mainClass = settings.getMainClass();
    plan.jniMainClass = settings.getJniMainClass();
    // As java -jar: the jar is the class path (before the configured jars folders' jars),
    // its manifest names the main class and may name the splash image.
    if (!settings.getMainJar().empty()) {
        const std::wstring& jar = settings.getMainJar();
        plan.mainJar = planMainJar(jar, forWorkingFolder(jar), inSelfHome(jar, selfHome));
        plan.mainClass = plan.mainJar.manifest.mainClass.value_or(std::wstring());
        plan.jniMainClass = plan.mainClass;
        for (wchar_t& c : plan.jniMainClass)
            if (c == L'.') c = L'/';
        for (wchar_t& c : plan.mainClass)
            if (c == L'/') c = L'.';
        if (plan.splashFile.empty() && plan.mainJar.manifest.splashScreenImage) {
            plan.splashFile = *plan.mainJar.manifest.splashScreenImage;
            plan.splashJar = plan.mainJar.opened;
        }
    }
    // The launch's first step: a jars folder that cannot be listed fails it here.
    plan.jarsInClasspath = jarsInClasspath(jarsFolders);
    if (!plan.mainJar.configured.empty())
        plan.jarsInClasspath = platform::listSeparator + platform::pathForVmOption(plan.mainJar.path) + plan.jarsInClasspath;
    plan.libraryPath = libraryPathOf(libraryFolders);
    for (const std::wstring& folder : jarsFolders) observe(plan, PathObservation::Role::jarsFolder, folder, selfHome, disk);
    for (const std::wstring& folder : libraryFolders)
        observe(plan, PathObservation::Role::libraryFolder, folder, selfHome, disk);
    if (plan.splashJar.empty()) observe(plan, PathObservation::Role::splashFile, plan.splashFile, selfHome, disk);
    observe(plan, PathObservation::Role::debugFile, plan.debugFile, selfHome, disk);

    plan.jvm = chosen;
    if (chosen) {
        plan.library = chosen->getJvmPath();
        plan.javaVersion = chosenJavaVersion(*chosen, plan.library);
        observe(plan, PathObservation::Role::jvmLibrary, plan.library, selfHome, disk);
    }
    plan.launcher = settings.getFullPathAndNameOfExe();
    plan.configurationFile = configurationFileName(plan.launcher);
    plan.arguments = settings.getMainArguments();
    plan.trapConsoleControl = settings.isTrapConsoleCtrl();
    plan.memoryCheckLimits = settings.isMemoryCheckLimits();

    const HeapRequest request = heapRequest(settings);
    plan.heap.requestedMaximum = request.maximum.size;
    plan.heap.maximumLower = request.maximum.lower;
    plan.heap.maximumUpper = request.maximum.upper;
    plan.heap.requestedInitial = request.initial.size;
    plan.heap.initialLower = request.initial.lower;
    plan.heap.initialUpper = request.initial.upper;
    plan.heap.capByAddressSpace = request.checkLimits;
    try {
        planOptions(plan, settings, request);
    } catch (const ReportedFailure& failure) {
        plan.optionsFailure = failure;
    }
    plan.mainThreadStackSize = lastStackSize(plan.options);
    plan.vmClassPath = classPathTheVmReads(plan.options);
    plan.startupArchive = planStartupArchive(settings.isStartupArchive(), plan,
                                             applicationName(settings.getFullPathAndNameOfExe()));
    plan.debugRecords = debugRecordsOf(settings, plan);
    return plan;
}

void requireLaunchable(const LaunchPlan& plan) {
    if (!plan.jvm) throw FailureMessage(msg::noJvmChosen);
    if (!plan.mainJar.failure.empty()) throw FailureMessage(plan.mainJar.failure);
    // Without a main class there is nothing to run: say so before anything is loaded.
    if (plan.mainClass.empty())
        throw FailureMessage(msg::noMainClassConfigured(plan.configurationFile));
    // As java, which cannot start in a folder that is gone.
    if (plan.enterCallerFolder && plan.workingFolder.empty())
        throw FailureMessage(msg::noWorkingFolder);
}

std::vector<std::wstring> optionsWithAddressSpace(const LaunchPlan& plan, std::uint32_t largestFreeBlockKb) {
    if (!plan.heap.capByAddressSpace) return plan.options;
    const HeapPlan& h = plan.heap;
    const heap::Sizes sizes = heap::finalSizes({h.requestedMaximum, h.maximumLower, h.maximumUpper},
                                               {h.requestedInitial, h.initialLower, h.initialUpper},
                                               heap::cap(true, largestFreeBlockKb));
    const std::vector<std::wstring> heap = withoutReplacedSizes(heapOptions(sizes), h.userSizes);
    std::vector<std::wstring> options(plan.options.begin(),
                                      plan.options.begin() + static_cast<std::ptrdiff_t>(h.optionsAt));
    options.insert(options.end(), heap.begin(), heap.end());
    options.insert(options.end(), plan.options.begin() + static_cast<std::ptrdiff_t>(h.optionsAt + h.optionCount),
                   plan.options.end());
    return options;
}
