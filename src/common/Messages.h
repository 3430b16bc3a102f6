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
std::wstring cannotOpenFile(const std::wstring& fileName);
std::wstring nulByteInFile(const std::wstring& fileName, const std::wstring& line);
inline constexpr wchar_t parsingPropertyName[] = L"Error parsing property name in file.";
inline constexpr wchar_t parsingPropertyValue[] = L"Error parsing property value in file.";
inline constexpr wchar_t processingProperty[] = L"Error processing property.";
inline constexpr wchar_t checkingCustomProperty[] = L"Error checking if a property is custom.";
inline constexpr wchar_t resolvingVariables[] = L"Error resolving property variables.";
inline constexpr wchar_t findingLateVariables[] = L"Error while determining if property contains late variables.";
inline constexpr wchar_t gettingVariableValue[] = L"Error getting value from property variable.";

// A key's value that the launch cannot take.
// "The value of <key> on line <n> must be <choices>."
std::wstring valueMustBe(const wchar_t* key, const std::wstring& line, const wchar_t* choices);
std::wstring mainClassAndJar(const std::wstring& classLine, const std::wstring& jarLine);

// Before anything is loaded.
inline constexpr wchar_t ownPathUnknown[] =
    L"The launcher cannot find its own path, so it cannot find its configuration file.";
inline constexpr wchar_t noJvmChosen[] = L"No JVM was chosen.";
std::wstring noMainClassConfigured(const std::wstring& configurationFile);
inline constexpr wchar_t noWorkingFolder[] = L"Could not determine current working directory.";
std::wstring unterminatedQuote(const std::wstring& variable);

// The VM and the main class.
inline constexpr wchar_t cannotCreateJavaVm[] = L"Cannot create Java VM.";
inline constexpr wchar_t errorCreatingJavaVm[] = L"Error occurred while creating Java VM.";
std::wstring errorFindingClass(const std::wstring& jniClassName);
std::wstring cannotFindMainClass(const std::wstring& jniClassName);
std::wstring errorGettingMain(const std::wstring& jniClassName);
inline constexpr wchar_t cannotFindMain[] = L"Cannot find main method in Java class.";
std::wstring errorSettingArguments(const std::wstring& jniClassName);
inline constexpr wchar_t errorMakingArgumentArray[] = L"Error creating new object array to hold command line arguments.";
inline constexpr wchar_t consoleEventsNotCaught[] = L"Unable to catch console ctrl events.";
// "occured", as the launcher has always written it.
std::wstring mainThrew(const std::wstring& mainClassName);

// A main jar, in the words of java's launcher and its launcher helper.
std::wstring unableToAccessJar(const std::wstring& path);
std::wstring invalidJar(const std::wstring& path);
std::wstring noMainManifestAttribute(const std::wstring& path);
std::wstring applyingManifest(const std::wstring& path);
std::wstring errorLoadingAgent(const std::wstring& path);
std::wstring illegalNativeAccess(const std::wstring& value);

// java 25's words for a main it cannot call.
std::wstring abstractMainClass(const std::wstring& name);
std::wstring innerMainClass(const std::wstring& name);
std::wstring noZeroArgumentConstructor(const std::wstring& name);
std::wstring mainNotFound(const std::wstring& name);

// The offer that follows the failure for no acceptable JVM.
std::wstring javaDownloadFrom(const std::wstring& page);

// What HotSpot prints as it refuses an option, which tovir-check quotes where the VM's
// words are all the user sees.
std::wstring unrecognizedOption(const std::wstring& option);
inline constexpr wchar_t vmInitialization[] = L"Error occurred during initialization of VM";
std::wstring invalidInitialHeap(const std::wstring& option);
std::wstring invalidMaximumHeap(const std::wstring& option);

// tovir-check: where the VM ends the process itself and the launcher says nothing.
std::wstring vmEndsTheLaunch(const std::wstring& vmWords);

}  // namespace msg
