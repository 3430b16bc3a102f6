#pragma once
// The launcher's words: every text it shows a user, each once, with its arguments. The
// launch shows them and tovir-check quotes them from here, so the two never differ.
// Texts are constants and small functions, nothing that grows the launcher: every byte
// of a text is what the user sees, its spelling included.
#include <string>

namespace msg {

// What a failure says where its detail is not shown (tovir.error.default.text replaces it).
inline constexpr wchar_t defaultError[] = L"Error in Java launcher.";

// The contexts a failure is reported in, outermost first.
inline constexpr wchar_t loadingProperties[] = L"Error loading properties.";
inline constexpr wchar_t loadingConfigurationFile[] = L"Error loading properties from configuration file.";
inline constexpr wchar_t launching[] = L"Error while launching program with JVM.";
inline constexpr wchar_t settingUpInitArguments[] = L"Error while setting up JVM init arguments.";
inline constexpr wchar_t addingJars[] = L"Error adding jars to classpath.";
inline constexpr wchar_t addingLibraryFolders[] = L"Error adding directories to java.library.path.";

// Reading the configuration file.
inline constexpr wchar_t gettingConfigurationFileName[] = L"Error getting configuration file name.";
inline std::wstring cannotOpenFile(const std::wstring& fileName) { return L"Could not open file " + fileName; }
inline std::wstring nulByteInFile(const std::wstring& fileName, const std::wstring& line) {
    return L"The configuration file " + fileName + L" has a NUL byte on line " + line + L".";
}
inline constexpr wchar_t parsingPropertyName[] = L"Error parsing property name in file.";
inline constexpr wchar_t parsingPropertyValue[] = L"Error parsing property value in file.";
inline constexpr wchar_t processingProperty[] = L"Error processing property.";
inline constexpr wchar_t checkingCustomProperty[] = L"Error checking if a property is custom.";
inline constexpr wchar_t resolvingVariables[] = L"Error resolving property variables.";
inline constexpr wchar_t findingLateVariables[] = L"Error while determining if property contains late variables.";
inline constexpr wchar_t gettingVariableValue[] = L"Error getting value from property variable.";

// A key's value that the launch cannot take.
inline std::wstring workingDirMustBe(const std::wstring& line) {
    return L"The value of tovir.working.dir on line " + line + L" must be app or caller.";
}
inline std::wstring startupArchiveMustBe(const std::wstring& line) {
    return L"The value of tovir.startup.archive on line " + line + L" must be off or on.";
}
inline std::wstring userOptionsMustBe(const std::wstring& line) {
    return L"The value of tovir.user.options on line " + line + L" must be off or on.";
}
inline std::wstring mainClassAndJar(const std::wstring& classLine, const std::wstring& jarLine) {
    return L"tovir.main.class on line " + classLine + L" and tovir.main.jar on line " + jarLine +
           L" exclude each other: the jar's manifest names its main class.";
}

// Before anything is loaded.
inline constexpr wchar_t ownPathUnknown[] =
    L"The launcher cannot find its own path, so it cannot find its configuration file.";
inline constexpr wchar_t noJvmChosen[] = L"No JVM was chosen.";
inline std::wstring noMainClassConfigured(const std::wstring& configurationFile) {
    return L"No main class is configured: add tovir.main.class to " + configurationFile;
}
inline constexpr wchar_t noWorkingFolder[] = L"Could not determine current working directory.";
inline std::wstring unterminatedQuote(const std::wstring& variable) {
    return L"Unterminated quote in environment variable " + variable;
}

// The VM and the main class.
inline constexpr wchar_t cannotCreateJavaVm[] = L"Cannot create Java VM.";
inline constexpr wchar_t errorCreatingJavaVm[] = L"Error occurred while creating Java VM.";
inline std::wstring errorFindingClass(const std::wstring& jniClassName) {
    return L"Error occurred while attempting to find Java class " + jniClassName;
}
inline std::wstring cannotFindMainClass(const std::wstring& jniClassName) {
    return L"Cannot find main Java class " + jniClassName;
}
inline std::wstring errorGettingMain(const std::wstring& jniClassName) {
    return L"Error occurred while getting main method in Java class " + jniClassName;
}
inline constexpr wchar_t cannotFindMain[] = L"Cannot find main method in Java class.";
inline std::wstring errorSettingArguments(const std::wstring& jniClassName) {
    return L"Error occurred while setting command line arguments for the Java class " + jniClassName;
}
inline constexpr wchar_t errorMakingArgumentArray[] = L"Error creating new object array to hold command line arguments.";
inline constexpr wchar_t consoleEventsNotCaught[] = L"Unable to catch console ctrl events.";
// "occured", as the launcher has always written it.
inline std::wstring mainThrew(const std::wstring& mainClassName) {
    return L"Error occured while calling main method in Java class " + mainClassName;
}

// A main jar, in the words of java's launcher and its launcher helper.
inline std::wstring unableToAccessJar(const std::wstring& path) { return L"Error: Unable to access jarfile " + path; }
inline std::wstring invalidJar(const std::wstring& path) { return L"Error: Invalid or corrupt jarfile " + path; }
inline std::wstring noMainManifestAttribute(const std::wstring& path) { return L"no main manifest attribute, in " + path; }
inline std::wstring applyingManifest(const std::wstring& path) { return L"Error while applying the manifest of " + path; }
inline std::wstring errorLoadingAgent(const std::wstring& path) { return L"error loading java agent in " + path; }
inline std::wstring illegalNativeAccess(const std::wstring& value) {
    return L"Error: illegal value \"" + value +
           L"\" for Enable-Native-Access manifest attribute. Only ALL-UNNAMED is allowed";
}

// java 25's words for a main it cannot call.
inline std::wstring abstractMainClass(const std::wstring& name) {
    return L"Error: abstract class " + name + L" can not be instantiated please use a concrete class";
}
inline std::wstring innerMainClass(const std::wstring& name) {
    return L"Error: non-static inner class " + name +
           L" constructor can not be invoked make inner class static or move inner class out to separate source file";
}
inline std::wstring noZeroArgumentConstructor(const std::wstring& name) {
    return L"Error: no non-private zero argument constructor found in class " + name +
           L" remove private from existing constructor or define as: public " + name + L"()";
}
inline std::wstring mainNotFound(const std::wstring& name) {
    return L"Error: Main method not found in class " + name +
           L", please define the main method as: public static void main(String[] args) or a JavaFX application "
           L"class must extend javafx.application.Application";
}

// The offer that follows the failure for no acceptable JVM.
inline std::wstring javaDownloadFrom(const std::wstring& page) { return L"Java can be downloaded from " + page; }

// What HotSpot prints as it refuses an option, which tovir-check quotes where the VM's
// words are all the user sees.
inline std::wstring unrecognizedOption(const std::wstring& option) {
    if (option.compare(0, 4, L"-XX:") == 0) return L"Unrecognized VM option '" + option.substr(4) + L"'";
    return L"Unrecognized option: " + option;
}
inline constexpr wchar_t vmInitialization[] = L"Error occurred during initialization of VM";
inline std::wstring invalidInitialHeap(const std::wstring& option) { return L"Invalid initial heap size: " + option; }
inline std::wstring invalidMaximumHeap(const std::wstring& option) { return L"Invalid maximum heap size: " + option; }

// tovir-check: where the VM ends the process itself and the launcher says nothing.
inline std::wstring vmEndsTheLaunch(const std::wstring& vmWords) { return L"the VM ends the launch and prints: " + vmWords; }

}  // namespace msg
