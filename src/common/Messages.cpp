#include "common/Messages.h"

namespace msg {

std::wstring cannotOpenFile(const std::wstring& fileName) { return L"Could not open file " + fileName; }

std::wstring nulByteInFile(const std::wstring& fileName, const std::wstring& line) {
    return L"The configuration file " + fileName + L" has a NUL byte on line " + line + L".";
}

std::wstring valueMustBe(const wchar_t* key, const std::wstring& line, const wchar_t* choices) {
    return L"The value of " + std::wstring(key) + L" on line " + line + L" must be " + choices + L".";
}

std::wstring mainClassAndJar(const std::wstring& classLine, const std::wstring& jarLine) {
    return L"tovir.main.class on line " + classLine + L" and tovir.main.jar on line " + jarLine +
           L" exclude each other: the jar's manifest names its main class.";
}

std::wstring noMainClassConfigured(const std::wstring& configurationFile) {
    return L"No main class is configured: add tovir.main.class to " + configurationFile;
}

std::wstring unterminatedQuote(const std::wstring& variable) {
    return L"Unterminated quote in environment variable " + variable;
}

std::wstring errorFindingClass(const std::wstring& jniClassName) {
    return L"Error occurred while attempting to find Java class " + jniClassName;
}

std::wstring cannotFindMainClass(const std::wstring& jniClassName) {
    return L"Cannot find main Java class " + jniClassName;
}

std::wstring errorGettingMain(const std::wstring& jniClassName) {
    return L"Error occurred while getting main method in Java class " + jniClassName;
}

std::wstring errorSettingArguments(const std::wstring& jniClassName) {
    return L"Error occurred while setting command line arguments for the Java class " + jniClassName;
}

std::wstring mainThrew(const std::wstring& mainClassName) {
    return L"Error occured while calling main method in Java class " + mainClassName;
}

std::wstring unableToAccessJar(const std::wstring& path) { return L"Error: Unable to access jarfile " + path; }

std::wstring invalidJar(const std::wstring& path) { return L"Error: Invalid or corrupt jarfile " + path; }

std::wstring noMainManifestAttribute(const std::wstring& path) { return L"no main manifest attribute, in " + path; }

std::wstring applyingManifest(const std::wstring& path) { return L"Error while applying the manifest of " + path; }

std::wstring errorLoadingAgent(const std::wstring& path) { return L"error loading java agent in " + path; }

std::wstring illegalNativeAccess(const std::wstring& value) {
    return L"Error: illegal value \"" + value +
           L"\" for Enable-Native-Access manifest attribute. Only ALL-UNNAMED is allowed";
}

std::wstring abstractMainClass(const std::wstring& name) {
    return L"Error: abstract class " + name + L" can not be instantiated please use a concrete class";
}

std::wstring innerMainClass(const std::wstring& name) {
    return L"Error: non-static inner class " + name +
           L" constructor can not be invoked make inner class static or move inner class out to separate source file";
}

std::wstring noZeroArgumentConstructor(const std::wstring& name) {
    return L"Error: no non-private zero argument constructor found in class " + name +
           L" remove private from existing constructor or define as: public " + name + L"()";
}

std::wstring mainNotFound(const std::wstring& name) {
    return L"Error: Main method not found in class " + name +
           L", please define the main method as: public static void main(String[] args) or a JavaFX application "
           L"class must extend javafx.application.Application";
}

std::wstring javaDownloadFrom(const std::wstring& page) { return L"Java can be downloaded from " + page; }

std::wstring unrecognizedOption(const std::wstring& option) {
    if (option.compare(0, 4, L"-XX:") == 0) return L"Unrecognized VM option '" + option.substr(4) + L"'";
    return L"Unrecognized option: " + option;
}

std::wstring invalidInitialHeap(const std::wstring& option) { return L"Invalid initial heap size: " + option; }

std::wstring invalidMaximumHeap(const std::wstring& option) { return L"Invalid maximum heap size: " + option; }

std::wstring vmEndsTheLaunch(const std::wstring& vmWords) { return L"the VM ends the launch and prints: " + vmWords; }

}  // namespace msg
