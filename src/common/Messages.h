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

// Choosing the JVM: the contexts of its failures, and what it finds wrong.
inline constexpr wchar_t locatingJvms[] = L"Error while locating JVMs.";
inline constexpr wchar_t gettingRegistryJvms[] = L"Error getting JVM paths from registry.";
inline constexpr wchar_t gettingFurtherSourceJvms[] = L"Error getting JVM paths from the further sources.";
inline constexpr wchar_t gettingEnvironmentJvms[] = L"Error getting JVM paths from the environment.";
inline constexpr wchar_t separatingJvmTypes[] = L"Error while separating out the different JVMs (client or server).";
inline constexpr wchar_t determiningJvmVersions[] = L"Error while determining versions of the JVMs.";
inline constexpr wchar_t gettingComparableVersion[] = L"Error while getting comparable JVM version using regular version.";
inline constexpr wchar_t adjustingComparableBundle[] = L"Error while adjusting the comparable Java version bundle.";
inline constexpr wchar_t bundleNotSetBeforeAdjusting[] = L"Java bundle must be set before adjusting comparable version";
inline constexpr wchar_t bundleSettingsIncorrect[] = L"Desired Java bundle settings are not correct.";
inline constexpr wchar_t adjustingComparableFolders[] = L"Error while adjusting the comparable Java JVM directories.";
inline constexpr wchar_t binJvmDirNotSet[] = L"Bin Jvm Dir must be set before adjusting the comparable version.";
inline constexpr wchar_t jvmSettingsIncorrect[] = L"Desired JVM settings are not correct.";
inline constexpr wchar_t gettingJrePath[] = L"Error while getting the JRE path.";
inline constexpr wchar_t javaHomeBeforeJrePath[] =
    L"Java home path must be determined before the JRE path can be determined.";
inline constexpr wchar_t gettingJvmLibraryPath[] = L"Error while getting the jvm.dll path.";
inline constexpr wchar_t testingJvmLibraryExists[] = L"Error while testing if JVM.DLL exists.";
inline constexpr wchar_t readingSearchSetting[] = L"Error while reading the JVM search setting.";
inline constexpr wchar_t searchSettingIncorrect[] = L"Desired JVM search settings are not correct.";
inline constexpr wchar_t readingPreferenceSetting[] = L"Error while reading the JVM preference setting.";
inline constexpr wchar_t preferenceSettingIncorrect[] = L"Desired JVM preference settings are not correct.";
inline constexpr wchar_t readingPrereleaseSetting[] = L"Error while reading the JVM pre-release setting.";
inline constexpr wchar_t prereleaseSettingIncorrect[] = L"Desired JVM pre-release settings are not correct.";
inline constexpr wchar_t leavingOutOtherWidths[] = L"Error while leaving out JVMs built for another processor or width.";
inline constexpr wchar_t removingUnacceptableVersions[] = L"Error while removing unacceptable versions of the JVM.";
inline constexpr wchar_t checkingMinVersion[] = L"Error checking if version is greater than the min version.";
inline constexpr wchar_t checkingMaxVersion[] = L"Error checking if version is less than the max version.";
inline constexpr wchar_t locatingBestJvm[] = L"Error while locating the most appropriate JVM.";
inline constexpr wchar_t noAcceptableJvm[] = L"No acceptable JVMs were found.";
inline constexpr wchar_t gettingCustomJvmPath[] = L"Error while getting the JVM from the custom jvm path setting.";
inline constexpr wchar_t gettingCustomJavaPath[] = L"Error while getting the JVM from the custom Java path setting.";
inline constexpr wchar_t gettingJvmOfHomeAndType[] = L"Error while getting the JVM from the Java home path and JVM type.";
inline std::wstring jvmFileNotFound(const std::wstring& path) { return L"This JVM file could not be found: " + path; }
// As tovir.jvm.type asked: the server's, the client's, or either.
inline std::wstring serverJvmNotFound(const std::wstring& home) {
    return L"The server JVM could not be found for Java home: " + home;
}
inline std::wstring clientJvmNotFound(const std::wstring& home) {
    return L"The client JVM could not be found for Java home: " + home;
}
inline std::wstring anyJvmNotFound(const std::wstring& home) {
    return L"A JVM could not be found for Java home: " + home;
}

// Loading the JVM library; reason is the system's own words.
inline std::wstring jvmLibraryNotAFile(const std::wstring& path) {
    return L"Cannot load the JVM library " + path + L": it is not a regular file";
}
inline std::wstring cannotLoadJvmLibrary(const std::wstring& path, const std::wstring& reason) {
    return L"Cannot load the JVM library " + path + L": " + reason;
}
inline std::wstring jvmLibraryWithoutCreate(const std::wstring& path, const std::wstring& reason) {
    return L"The JVM library " + path + L" has no JNI_CreateJavaVM: " + reason;
}

// A path that a VM option cannot carry (Windows: the system code page).
inline std::wstring pathOutsideCodePage(const std::wstring& path) {
    return L"This path has characters outside the system code page and no short name, so it cannot be passed to the "
           L"JVM: " + path;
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
inline constexpr wchar_t vmAgentFailed[] =
    L"Error occurred during initialization of VM agent library failed to init: instrument";
inline std::wstring vmAgentLibraryNotFound(const std::wstring& library, const std::wstring& reason) {
    return L"Error occurred during initialization of VM Could not find agent library " + library +
           L" in absolute path, with error: " + reason;
}
inline constexpr wchar_t vmMultipleCollectors[] =
    L"Error occurred during initialization of VM Multiple garbage collectors selected";
inline constexpr wchar_t vmTooSmallHeap[] = L"Error occurred during initialization of VM Too small maximum heap";
inline constexpr wchar_t vmInitialAboveMaximum[] =
    L"Error occurred during initialization of VM Initial heap size set to a larger value than the maximum heap size";
inline std::wstring invalidInitialHeap(const std::wstring& option) { return L"Invalid initial heap size: " + option; }
inline std::wstring invalidMaximumHeap(const std::wstring& option) { return L"Invalid maximum heap size: " + option; }

// tovir-check: where the VM ends the process itself and the launcher says nothing.
inline std::wstring vmEndsTheLaunch(const std::wstring& vmWords) { return L"the VM ends the launch and prints: " + vmWords; }

}  // namespace msg

// tovir-check's words: what it says of a launch, beside the launcher's words it quotes.
// None of them is linked into the launcher.
namespace msg::check {

// Why the VM refuses an option (launch/VmRefusals.h).
inline std::wstring onlyJavaCommandKnows(const std::wstring& option) { return L"only the java command knows " + option; }
inline std::wstring endsInInvisibleCharacter(const std::wstring& hex) {
    return L"it ends in an invisible character (U+" + hex + L")";
}
inline std::wstring goneFrom(const std::wstring& release) { return L"no longer known from Java " + release + L" on"; }
inline constexpr wchar_t twoOptionsOnOneLine[] = L"it holds two options: one option per line";
inline std::wstring agentJarMissing(const std::wstring& jar) { return L"the agent's jar " + jar + L" does not exist"; }
inline std::wstring agentLibraryMissing(const std::wstring& library) {
    return L"the agent library " + library + L" does not exist";
}
inline constexpr wchar_t secondCollector[] = L"it selects a second garbage collector";
inline constexpr wchar_t heapBelow2Mb[] = L"a maximum heap below 2 MB (a size without a unit is bytes)";
inline constexpr wchar_t initialAboveMaximum[] = L"an initial heap above the maximum heap";
inline std::wstring vmRefuses(const std::wstring& option, const std::wstring& reason) {
    return L"the VM refuses " + option + L": " + reason;
}

// The main class (launch/PlanVerdicts.h).
inline constexpr wchar_t runtimeClassesUnreadable[] =
    L"the main class is on no class path entry, and the runtime's own class list cannot be read: only the VM can "
    L"tell whether it loads it (tovir-check --deep)";
inline std::wstring compiledForLaterJava(const std::wstring& mainClass, const std::wstring& classRelease,
                                         const std::wstring& major, const std::wstring& feature) {
    return mainClass + L" is compiled for Java " + classRelease + L" (class file version " + major +
           L"), and the chosen JVM is Java " + feature + L": set tovir.min.java.version to " + classRelease;
}
inline std::wstring onlyTheVmTells(const std::wstring& mainClass) {
    return L"whether the VM accepts every option and finds main in " + mainClass +
           L" only the VM can tell (tovir-check --deep)";
}
inline constexpr wchar_t nestedClassWithDollar[] = L"a nested class is named with $ after its outer class";
inline std::wstring secondCopy(const std::wstring& className, const std::wstring& first, const std::wstring& second) {
    return className + L" is in " + first + L" and again in " + second + L": the VM loads the first";
}
inline std::wstring manifestNames(const std::wstring& jar, const std::wstring& path, bool missing) {
    return L"the manifest Class-Path of " + jar + L" names " + path +
           (missing ? L", which does not exist" : L", which the VM cannot read as a jar (a folder needs a final /)");
}
inline std::wstring beatenHeapOption(const std::wstring& computed) {
    return L"overridden by " + computed +
           L", which the launcher computes from the tovir.memory keys and puts after it: the VM takes the last";
}

// The JVM chosen, and the others.
inline std::wstring namedBySetting(const std::wstring& key) {
    return L"named by " + key + L", which comes before any search";
}
inline constexpr wchar_t onlyAcceptableJvm[] = L"the only acceptable JVM";
inline std::wstring preferredToHigherRank(const std::wstring& preferredAs) {
    return preferredAs + L", preferred to a higher rank by tovir.jvm.prefer=default";
}
inline std::wstring highestRank(const std::wstring& acceptable, const std::wstring& comparableVersion) {
    return L"the highest rank of the " + acceptable +
           L" acceptable JVMs: version first, then the bundle and VM type preferences (" + comparableVersion + L")";
}
inline std::wstring comesFirstByDefault(const std::wstring& preferredAs) {
    return preferredAs + L" comes first with tovir.jvm.prefer=default";
}
inline constexpr wchar_t lowerRank[] = L"a lower rank than the chosen JVM";
inline constexpr wchar_t sameRankFoundFirst[] = L"the same rank as the chosen JVM, which was found first";

// The configuration file and the user's.
inline constexpr wchar_t notUtf8Bytes[] = L", with the bytes that are not UTF-8 read one byte per character (ISO 8859-1)";
inline constexpr wchar_t userFileRead[] = L"read";
inline constexpr wchar_t userFileNotThere[] = L"not there";
inline std::wstring userFileNotUsed(const std::wstring& problem) { return L"not used: " + problem; }

// --deep cut short: where the launch was, and what it was still doing.
inline constexpr wchar_t whileVmCreated[] = L"while the VM is created";
inline constexpr wchar_t asMainClassInitialised[] =
    L"as the main class is loaded and initialised (its static initialisers run)";
inline constexpr wchar_t asMainLookedUp[] = L"as main is looked up";
inline constexpr wchar_t vmStillCreated[] = L"the VM is still being created";
inline constexpr wchar_t mainClassStillInitialised[] =
    L"the main class is still being loaded and initialised (its static initialisers run)";
inline constexpr wchar_t mainStillLookedUp[] = L"main is still being looked up";
inline std::wstring javaCodeEnds(const std::wstring& status, const std::wstring& step) {
    return L"Java code ends the process with status " + status + L" " + step + L", before main is called";
}
inline std::wstring deepEndedAfter(const std::wstring& seconds, const std::wstring& working) {
    return L"ended after " + seconds + L" s (--deep-timeout): " + working;
}
inline std::wstring mainNotReachedWithin(const std::wstring& seconds, const std::wstring& working) {
    return L"the launch does not reach main within " + seconds + L" s: " + working;
}

// The lines: which the launch keeps or ignores, and why (launch/LineVerdicts.h).
inline std::wstring keptAsPattern(const std::wstring& path) {
    return path + L" names no file or folder itself, but as a pattern (? or *) it matches one, so the launcher keeps "
                  L"this line and uses it as written";
}
inline std::wstring ignoredAsMissing(const std::wstring& path) {
    return path + L" does not exist, so this line is ignored";
}
inline std::wstring missingFolder(const std::wstring& path) { return L"the folder " + path + L" does not exist"; }
inline std::wstring missingSplash(const std::wstring& path) { return L"the splash file " + path + L" does not exist"; }
inline std::wstring missingJar(const std::wstring& path) { return L"the jar " + path + L" does not exist"; }
inline std::wstring otherPathKind(const std::wstring& path, const wchar_t* found, const wchar_t* expected,
                                  bool jvmLibrary) {
    return path + L" is " + found + L", where " + expected + L" is expected" +
           (jvmLibrary ? L": the launcher would fail to load it as the JVM library" : L"");
}
inline std::wstring overriddenBy(const std::wstring& place, const std::wstring& key) {
    return L"overridden by " + place + L", which sets " + key + L" later";
}
inline std::wstring replacedBy(const std::wstring& option, const std::wstring& place, const std::wstring& kind) {
    return L"replaced by " + option + L" on " + place + L": the VM receives only the user's last " + kind;
}
inline std::wstring userFileMayNotSet(const std::wstring& key) {
    return L"the user's options file may not set " + key + L": the line is ignored";
}
inline std::wstring lineIgnored(const std::wstring& problem) { return L"the line is ignored: " + problem; }
inline std::wstring lineWithoutEquals(const std::wstring& key, const std::wstring& value) {
    return L"the line has no \"=\", so " + key + L" is set to \"" + value + L"\": a key takes the value after its \"=\"";
}
inline constexpr wchar_t optionWithoutDash[] = L"a JVM option begins with \"-\": without it the line is ignored";
inline std::wstring notAKeyDidYouMean(const std::wstring& name, const std::wstring& key) {
    return name + L" is not a key; did you mean " + key + L"?";
}
inline std::wstring notAKey(const std::wstring& name) { return name + L" is not a key and is ignored"; }
inline constexpr wchar_t neitherKeyNorOption[] = L"neither a key nor a JVM option (a line starting with -): ignored";
inline std::wstring javaCommandOption(const std::wstring& option) {
    return L"the VM refuses " + option + L", which only the java command knows, and would not start";
}

// The environment.
inline std::wstring jdkJavaOptionsSet(const std::wstring& value) {
    return L"the environment variable JDK_JAVA_OPTIONS is set (" + value +
           L"), but only the java command reads it: the launcher does not, so its options do not reach the VM";
}
inline constexpr wchar_t homeMissing[] = L"which does not exist";
inline constexpr wchar_t homeIsAFile[] = L"which is a file, not a folder";
inline constexpr wchar_t homeWithoutJvm[] =
    L"which is no Java home: it holds neither a release file that gives its version nor a JVM library";
inline std::wstring homeVariablePassedOver(const std::wstring& variable, const std::wstring& home,
                                           const std::wstring& why) {
    return L"the environment variable " + variable + L" names " + home + L", " + why +
           L", so the JVM search passes over it";
}

// Suggestions: what a line most likely meant.
inline std::wstring classSuffix(const std::wstring& written, const std::wstring& name) {
    return L"a class name has no \".class\": the class of " + written + L" is " + name;
}
inline std::wstring classCase(const std::wstring& mainClass, const std::wstring& element, const std::wstring& real) {
    return L"no class " + mainClass + L", but " + element + L" holds " + real + L": class names have case";
}
inline std::wstring classInJarFolder(const std::wstring& mainClass, const std::wstring& element,
                                     const std::wstring& entry) {
    return mainClass + L" is " + element + L"!/" + entry +
           L", in a folder of the jar, where the VM does not look: only a class at the jar's top level is found";
}
inline std::wstring classInNestedJar(const std::wstring& mainClass, const std::wstring& element,
                                     const std::wstring& nestedJar) {
    return mainClass + L" is in " + element + L"!/" + nestedJar +
           L", a jar inside a jar, which the VM does not look into: put " + nestedJar +
           L" itself on the class path, or start the jar with the loader it was built for";
}
inline std::wstring maximumExcludes(const std::wstring& maximum, const std::wstring& rejected,
                                    const std::wstring& widened) {
    return L"a maximum of " + maximum + L" excludes " + rejected + L", which is above " + maximum + L"; " + widened +
           L" admits every " + maximum + L" update";
}
inline std::wstring java8Minimum(const std::wstring& bound) {
    return bound + L" is below 1." + bound + L".0; Java " + bound + L" is written 1." + bound;
}
inline std::wstring separators(wchar_t path, const wchar_t* list) {
    std::wstring message = L"this system separates folders with " + std::wstring(1, path);
    if (list) message += L" and list elements with " + std::wstring(list);
    return message;
}
inline constexpr wchar_t oneJarsFolderPerLine[] =
    L"one folder per tovir.classpath.jars.dir line, without a wildcard: every jar of the folder is added";
inline std::wstring emptyClassPathElement(const std::wstring& references) {
    return L"the empty " + references + L" leaves an empty class-path element, which the VM reads as the current folder";
}
inline std::wstring isJavaProgram(const std::wstring& path) {
    return path + L" is the java program, not the JVM library that the launcher loads";
}
inline std::wstring noCreateJavaVm(const std::wstring& path) {
    return path + L" has no JNI_CreateJavaVM, so it is no JVM library";
}
inline std::wstring homesJvmLibrary(const std::wstring& library) {
    return L"; the JVM library of its Java home is " + library;
}

// The check itself.
inline std::wstring couldNotFinish(const std::wstring& why) { return L"tovir-check could not finish the check: " + why; }
inline constexpr wchar_t couldNotFinishAtAll[] = L"tovir-check could not finish the check.";

}  // namespace msg::check
