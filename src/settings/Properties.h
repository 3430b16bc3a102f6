#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Disk.h"

class JVMCandidate;

// The folder the Java program runs in: the application folder, or the caller's.
enum class WorkingDir { app, caller };

// Which measure of physical memory a heap percentage is taken of.
enum class MemoryBase { none, available, total };

// A heap size requested as a percentage, as the configuration said it.
struct MemoryPercent {
    MemoryBase base = MemoryBase::none;
    std::wstring percent;
};

// Everything a launch needs, as a record: the setters store what the start-up and the
// configuration said; what a stage makes of a setting (heap sizes, the class path, the
// ranking words) belongs to that stage (the launch's: LaunchPlan). Nothing changes it
// after the load.
class Properties {
public:
    Properties() = default;
    Properties(const Properties&) = default;
    Properties& operator=(const Properties&) = default;
    virtual ~Properties() = default;

    // Start-up.
    void setFullPathAndNameOfExe(const std::wstring& path);
    void setCallerDir(const std::wstring& path) { m_callerDir = path; }
    void setCommandLineArgumentCount(std::uint32_t count) { m_commandLineArgumentCount = count; }
    void setCommandLineArgument(const std::wstring& text, std::size_t position);

    // Key setters.
    void setMainClass(const std::wstring& v) { m_mainClass = v; }
    // The line that set tovir.main.class, and tovir.main.jar with its line: the two
    // exclude each other, and the failure names both lines.
    void setMainClassLine(std::int32_t line) { m_mainClassLine = line; }
    void setMainJar(const std::wstring& path, std::int32_t line) { m_mainJar = path, m_mainJarLine = line; }
    void setJvmDownloadUrl(const std::wstring& v) { m_jvmDownloadUrl = v; }
    void setCustomJavaBundle(const std::wstring& value);
    void setCustomBinJvmDir(const std::wstring& value);
    // Kept only when keepsSelectionPath; the line is ignored otherwise.
    void setCustomJvmPath(const std::wstring& path);
    void setCustomJavaHomePath(const std::wstring& path);
    // Whether a tovir.jvm.path or tovir.java.home.path value is kept: the path read as a
    // pattern finds something (on Windows "?" and "*" match), not only the literal name.
    static bool keepsSelectionPath(const platform::Disk& disk, const std::wstring& path) {
        return disk.matchesAsPattern(path);
    }
    void setMinJavaVersion(const std::wstring& v) { m_minJavaVersion = v; }
    void setMaxJavaVersion(const std::wstring& v) { m_maxJavaVersion = v; }
    void setJvmSearch(const std::wstring& v) { m_jvmSearch = v; }
    void setJvmPrefer(const std::wstring& v) { m_jvmPrefer = v; }
    void setJvmPrerelease(const std::wstring& v) { m_jvmPrerelease = v; }
    void setTrapConsoleCtrl(const std::wstring& v) { m_trapConsoleCtrl = v; }
    void setDebugFile(const std::wstring& v) { m_debugFile = v; }
    void setSplashFile(const std::wstring& v) { m_splashFile = v; }
    void setErrorDefaultText(const std::wstring& text);
    void setErrorShowDetail(bool show);
    void setStartupArchive(bool on) { m_startupArchive = on; }
    void addJavaSystemProperty(const std::wstring& text) { m_javaSystemProperties.push_back(text); }
    void addUserJvmOption(const std::wstring& text) { m_userJvmOptions.push_back(text); }
    void setUserOptions(bool on) { m_userOptions = on; }
    // The user's file as the launch looked for it, whether it was read, and why one that is
    // there was not used.
    void setUserOptionsFile(const std::wstring& path, bool read, const std::wstring& problem);
    void addMainArgument(std::int32_t lineNumber, const std::wstring& argument);
    void addLeadingArgument(std::int32_t lineNumber, const std::wstring& argument);
    void setWorkingDir(WorkingDir dir) { m_workingDir = dir; }
    void addJvmOptionsEnvironment(const std::wstring& name) { m_jvmOptionsEnvironment.push_back(name); }
    void addClasspathJarsDir(const std::wstring& folder) { m_classpathJarsDirs.push_back(folder); }
    void addLibraryPathDir(const std::wstring& folder) { m_libraryPathDirs.push_back(folder); }
    void setClasspathJarsDirs(const std::vector<std::wstring>& folders) { m_classpathJarsDirs = folders; }
    void setLibraryPathDirs(const std::vector<std::wstring>& folders) { m_libraryPathDirs = folders; }
    void setSyspropProcessId(const std::wstring& value);
    void setMemoryCheckLimits(const std::wstring& value);
    void setMemoryMaxAvailablePercent(const std::wstring& v) { m_memoryMaxPercent = {MemoryBase::available, v}; }
    void setMemoryInitAvailablePercent(const std::wstring& v) { m_memoryInitPercent = {MemoryBase::available, v}; }
    void setMemoryMaxTotalPercent(const std::wstring& v) { m_memoryMaxPercent = {MemoryBase::total, v}; }
    void setMemoryInitTotalPercent(const std::wstring& v) { m_memoryInitPercent = {MemoryBase::total, v}; }
    void setMemoryMaxUpperLimit(const std::wstring& v) { m_memoryMaxUpperLimit = v; }
    void setMemoryInitUpperLimit(const std::wstring& v) { m_memoryInitUpperLimit = v; }
    void setMemoryMaxLowerLimit(const std::wstring& v) { m_memoryMaxLowerLimit = v; }
    void setMemoryInitLowerLimit(const std::wstring& v) { m_memoryInitLowerLimit = v; }
    void setChosenJvm(const JVMCandidate* candidate) { m_chosenJvm = candidate; }

    // Accessors.
    const std::wstring& getFullPathAndNameOfExe() const { return m_fullPathAndNameOfExe; }
    const std::wstring& getSelfHomePath() const { return m_selfHomePath; }
    const std::wstring& getCallerDir() const { return m_callerDir; }
    const std::wstring& getCustomJavaHomePath() const { return m_customJavaHomePath; }
    const std::wstring& getCustomJvmPath() const { return m_customJvmPath; }
    const std::wstring& getCustomBinJvmDir() const { return m_customBinJvmDir; }
    const std::wstring& getCustomJavaBundle() const { return m_customJavaBundle; }
    const std::wstring& getMainClass() const { return m_mainClass; }
    std::int32_t getMainClassLine() const { return m_mainClassLine; }
    const std::wstring& getMainJar() const { return m_mainJar; }
    std::int32_t getMainJarLine() const { return m_mainJarLine; }
    const std::wstring& getJvmDownloadUrl() const { return m_jvmDownloadUrl; }
    // The download page the failure for no acceptable JVM offers: the configured URL when
    // it is an https: one, else empty.
    std::wstring jvmDownloadPage() const { return isJvmDownloadPage(m_jvmDownloadUrl) ? m_jvmDownloadUrl : L""; }
    static bool isJvmDownloadPage(const std::wstring& url);
    const std::wstring& getMinJavaVersion() const { return m_minJavaVersion; }
    const std::wstring& getMaxJavaVersion() const { return m_maxJavaVersion; }
    const std::wstring& getJvmSearch() const { return m_jvmSearch; }
    const std::wstring& getJvmPrefer() const { return m_jvmPrefer; }
    const std::wstring& getJvmPrerelease() const { return m_jvmPrerelease; }
    const std::wstring& getTrapConsoleCtrl() const { return m_trapConsoleCtrl; }
    const std::wstring& getErrorDefaultText() const { return m_errorDefaultText; }
    bool getErrorShowDetail() const { return m_errorShowDetail; }
    bool isStartupArchive() const { return m_startupArchive; }
    std::vector<std::wstring>& getJavaSystemProperties() { return m_javaSystemProperties; }
    const std::vector<std::wstring>& getJavaSystemProperties() const { return m_javaSystemProperties; }
    // The JVM options of the user's own file, after the .lap's.
    const std::vector<std::wstring>& getUserJvmOptions() const { return m_userJvmOptions; }
    bool isUserOptions() const { return m_userOptions; }
    // The user's file as the launch looked for it (empty: none, or tovir.user.options=off).
    const std::wstring& getUserOptionsFile() const { return m_userOptionsFile; }
    // What became of it, for the debug file: "read", "not used: <why>", or empty when
    // there was none.
    std::wstring userOptionsFileState() const;
    const std::vector<std::wstring>& getCommandLineArguments() const { return m_commandLineArguments; }
    std::uint32_t getCommandLineArgumentCount() const { return m_commandLineArgumentCount; }
    const std::vector<std::wstring>& getClasspathJarsDirs() const { return m_classpathJarsDirs; }
    const std::vector<std::wstring>& getLibraryPathDirs() const { return m_libraryPathDirs; }
    const std::wstring& getDebugFile() const { return m_debugFile; }
    const std::wstring& getSplashFile() const { return m_splashFile; }
    const JVMCandidate* getChosenJvm() const { return m_chosenJvm; }
    WorkingDir getWorkingDir() const { return m_workingDir; }
    const std::vector<std::wstring>& getJvmOptionsEnvironment() const { return m_jvmOptionsEnvironment; }
    bool isMemoryCheckLimits() const { return m_memoryCheckLimits; }
    const MemoryPercent& getMemoryMaxPercent() const { return m_memoryMaxPercent; }
    const MemoryPercent& getMemoryInitPercent() const { return m_memoryInitPercent; }
    const std::optional<std::wstring>& getMemoryMaxUpperLimit() const { return m_memoryMaxUpperLimit; }
    const std::optional<std::wstring>& getMemoryMaxLowerLimit() const { return m_memoryMaxLowerLimit; }
    const std::optional<std::wstring>& getMemoryInitUpperLimit() const { return m_memoryInitUpperLimit; }
    const std::optional<std::wstring>& getMemoryInitLowerLimit() const { return m_memoryInitLowerLimit; }

    // Derived operations.
    static bool isJavaSystemProperty(const std::wstring& text);
    bool isTrapConsoleCtrl() const;
    // The main class with "/" for ".", as JNI names classes; the stored name is kept.
    std::wstring getJniMainClass() const;
    // The arguments for main: the leading ones in file order, every command-line one in
    // its place (empty ones too), then the configured ones that are not empty.
    std::vector<std::wstring> getMainArguments() const;
    // The settings record of the debug file: the texts the launch made of the folders
    // (LaunchPlan) stand in it; without them, none has been made yet.
    struct LaunchTexts {
        std::wstring jarsInClasspath;
        std::wstring libraryPath;
        std::wstring debugFile;  // as the launch opens it
    };
    std::wstring toString() const;
    std::wstring toString(const LaunchTexts& launch) const;

private:
    std::wstring m_fullPathAndNameOfExe;
    std::wstring m_selfHomePath;
    std::wstring m_customJavaHomePath;
    std::wstring m_mainClass;
    std::int32_t m_mainClassLine = 0;
    std::wstring m_mainJar;
    std::int32_t m_mainJarLine = 0;
    std::wstring m_jvmDownloadUrl;
    std::wstring m_customJvmPath;
    std::wstring m_customBinJvmDir;
    std::wstring m_customJavaBundle;
    std::wstring m_errorDefaultText;
    bool m_errorShowDetail = false;
    bool m_startupArchive = false;  // tovir.startup.archive=on
    std::vector<std::wstring> m_javaSystemProperties;
    std::vector<std::wstring> m_userJvmOptions;
    bool m_userOptions = true;  // tovir.user.options=on
    std::wstring m_userOptionsFile;
    bool m_userOptionsRead = false;
    std::wstring m_userOptionsProblem;
    std::vector<std::wstring> m_commandLineArguments;
    std::wstring m_minJavaVersion;
    std::wstring m_maxJavaVersion;
    std::wstring m_trapConsoleCtrl;
    std::vector<std::wstring> m_classpathJarsDirs;
    const JVMCandidate* m_chosenJvm = nullptr;
    std::wstring m_debugFile;
    std::vector<std::wstring> m_libraryPathDirs;
    std::wstring m_callerDir;
    std::uint32_t m_commandLineArgumentCount = 0;
    bool m_memoryCheckLimits = false;
    MemoryPercent m_memoryMaxPercent;
    std::optional<std::wstring> m_memoryMaxUpperLimit;  // unset: no limit
    std::optional<std::wstring> m_memoryMaxLowerLimit;  // unset: no limit
    MemoryPercent m_memoryInitPercent;
    std::optional<std::wstring> m_memoryInitUpperLimit;  // unset: no limit
    std::optional<std::wstring> m_memoryInitLowerLimit;  // unset: no limit
    std::wstring m_splashFile;
    std::vector<std::pair<std::int32_t, std::wstring>> m_leadingArguments;  // by line
    WorkingDir m_workingDir = WorkingDir::app;
    std::vector<std::wstring> m_jvmOptionsEnvironment;
    std::wstring m_jvmSearch;
    std::wstring m_jvmPrefer;
    std::wstring m_jvmPrerelease;
};
