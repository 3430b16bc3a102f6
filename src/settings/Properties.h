#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

class JVMCandidate;
class PropertyFileEntry;

// Everything a launch needs. Built by the start-up driver, filled by the configuration,
// copied member-wise for the launch (the copy shares the chosen candidate).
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
    void load();

    // Key setters.
    void setMainClass(const std::wstring& v) { m_mainClass = v; }
    void setCustomJavaBundle(const std::wstring& value);
    void setCustomBinJvmDir(const std::wstring& value);
    void setCustomJvmPath(const std::wstring& path);
    void setCustomJavaHomePath(const std::wstring& path);
    void setMinJavaVersion(const std::wstring& v) { m_minJavaVersion = v; }
    void setMaxJavaVersion(const std::wstring& v) { m_maxJavaVersion = v; }
    void setJvmSearch(const std::wstring& v) { m_jvmSearch = v; }
    void setTrapConsoleCtrl(const std::wstring& v) { m_trapConsoleCtrl = v; }
    void setDebugFile(const std::wstring& v) { m_debugFile = v; }
    void setSplashFile(const std::wstring& v) { m_splashFile = v; }
    void setErrorDefaultText(const std::wstring& text);
    void setErrorShowDetail(bool show);
    void addJavaSystemProperty(const std::wstring& text) { m_javaSystemProperties.push_back(text); }
    void addMainArgument(const PropertyFileEntry& entry);
    void addClasspathJarsDir(const std::wstring& folder);
    void addLibraryPathDir(const std::wstring& folder);
    void setSyspropProcessId(const std::wstring& value);
    void setMemoryCheckLimits(const std::wstring& value);
    void setMemoryMaxAvailablePercent(const std::wstring& value);
    void setMemoryInitAvailablePercent(const std::wstring& value);
    void setMemoryMaxTotalPercent(const std::wstring& value);
    void setMemoryInitTotalPercent(const std::wstring& value);
    void setMemoryMaxUpperLimit(const std::wstring& value);
    void setMemoryInitUpperLimit(const std::wstring& value);
    void setMemoryMaxLowerLimit(const std::wstring& value);
    void setMemoryInitLowerLimit(const std::wstring& value);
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
    const std::wstring& getMinJavaVersion() const { return m_minJavaVersion; }
    const std::wstring& getMaxJavaVersion() const { return m_maxJavaVersion; }
    const std::wstring& getJvmSearch() const { return m_jvmSearch; }
    const std::wstring& getTrapConsoleCtrl() const { return m_trapConsoleCtrl; }
    const std::wstring& getErrorDefaultText() const { return m_errorDefaultText; }
    bool getErrorShowDetail() const { return m_errorShowDetail; }
    std::vector<std::wstring>& getJavaSystemProperties() { return m_javaSystemProperties; }
    const std::vector<std::wstring>& getJavaSystemProperties() const { return m_javaSystemProperties; }
    const std::vector<std::wstring>& getCommandLineArguments() const { return m_commandLineArguments; }
    std::uint32_t getCommandLineArgumentCount() const { return m_commandLineArgumentCount; }
    const std::wstring& getJarsInClasspath() const { return m_jarsInClasspath; }
    const std::wstring& getLibraryPath() const { return m_libraryPath; }
    const std::wstring& getDebugFile() const { return m_debugFile; }
    const std::wstring& getSplashFile() const { return m_splashFile; }
    const JVMCandidate* getChosenJvm() const { return m_chosenJvm; }
    bool isMemoryCheckLimits() const { return m_memoryCheckLimits; }
    std::int32_t getMemoryMaxSize() const { return m_memoryMaxSize; }
    std::int32_t getMemoryMaxUpperLimit() const { return m_memoryMaxUpperLimit; }
    std::int32_t getMemoryMaxLowerLimit() const { return m_memoryMaxLowerLimit; }
    std::int32_t getMemoryInitSize() const { return m_memoryInitSize; }
    std::int32_t getMemoryInitUpperLimit() const { return m_memoryInitUpperLimit; }
    std::int32_t getMemoryInitLowerLimit() const { return m_memoryInitLowerLimit; }

    // Derived operations.
    static bool isJavaSystemProperty(const std::wstring& text);
    bool isTrapConsoleCtrl() const;
    const std::wstring& getJniMainClass();
    std::vector<std::wstring> getNonEmptyArguments() const;
    std::wstring toString() const;

    // Selection predicates.
    bool isJavaBundlePreferred() const;
    bool isJavaBundleRequired() const;
    bool isBinJvmDirRequired() const;
    bool isAtLeastMinVersion(const std::wstring& version) const;
    bool isAtMostMaxVersion(const std::wstring& version) const;

    // Class path, library path and heap at launch.
    static bool isClassPathOption(const std::wstring& text);
    static bool isLibraryPathOption(const std::wstring& text);
    void addClassPathAndLibraryPathOptions();
    void addHeapSizeOptions();

private:
    std::wstring m_fullPathAndNameOfExe;
    std::wstring m_selfHomePath;
    std::wstring m_customJavaHomePath;
    std::wstring m_mainClass;
    std::wstring m_customJvmPath;
    std::wstring m_customBinJvmDir;
    std::wstring m_customJavaBundle;
    std::wstring m_errorDefaultText;
    bool m_errorShowDetail = false;
    std::vector<std::wstring> m_javaSystemProperties;
    std::vector<std::wstring> m_commandLineArguments;
    std::wstring m_minJavaVersion;
    std::wstring m_maxJavaVersion;
    std::wstring m_trapConsoleCtrl;
    std::wstring m_jarsInClasspath;
    const JVMCandidate* m_chosenJvm = nullptr;
    std::wstring m_debugFile;
    std::wstring m_libraryPath;
    std::wstring m_callerDir;
    std::uint32_t m_commandLineArgumentCount = 0;
    bool m_memoryCheckLimits = false;
    std::int32_t m_memoryMaxSize = 0;
    std::int32_t m_memoryMaxUpperLimit = INT_MAX;
    std::int32_t m_memoryMaxLowerLimit = 0;
    std::int32_t m_memoryInitSize = 0;
    std::int32_t m_memoryInitUpperLimit = INT_MAX;
    std::int32_t m_memoryInitLowerLimit = 0;
    std::wstring m_splashFile;
    std::wstring m_jvmSearch;
};
