#include "launch/VmRefusals.h"

#include "common/Messages.h"
#include "launch/VmClassPath.h"
#include "common/Text.h"
#include "platform/Files.h"
#include "platform/ReadOnlyFile.h"
#include "platform/VmOutput.h"

#include <cwchar>
#include <set>

namespace {

using Instead = std::vector<std::wstring> (*)(const std::wstring& value);

struct JavaCommandOption {
    const wchar_t* name;
    Instead instead;
    bool vmTakesEquals;  // the VM itself takes "name=value" (Java 9+): only the java command's other forms are refused
};

bool endsWithWildcard(const std::wstring& element) {
    return element == L"*" || (element.size() >= 2 && element.back() == L'*' &&
                               (element[element.size() - 2] == L'/' || element[element.size() - 2] == L'\\'));
}

// The java command expands "lib/*" into the jars of lib; the VM does not, so such an
// element becomes a jars folder and the rest stays a class path.
std::vector<std::wstring> insteadOfClassPath(const std::wstring& value) {
    if (value.empty()) return {L"-Djava.class.path=<class path>"};
    std::vector<std::wstring> lines;
    std::wstring classPath;
    bool anyElement = false;
    for (const std::wstring& element : splitClassPath(value)) {
        if (endsWithWildcard(element)) {
            // "lib/*" names the folder lib; "/*" keeps its only separator.
            const std::size_t folderLength = element.size() <= 2 ? element.size() - 1 : element.size() - 2;
            const std::wstring folder = element.substr(0, folderLength);
            lines.push_back(L"tovir.classpath.jars.dir=" + (folder.empty() ? L"." : folder));
            continue;
        }
        if (anyElement) classPath += platform::listSeparator;
        classPath += element;
        anyElement = true;
    }
    if (anyElement) lines.insert(lines.begin(), L"-Djava.class.path=" + classPath);
    return lines;
}

// tovir.main.jar runs the jar as -jar does, its manifest included.
std::vector<std::wstring> insteadOfJar(const std::wstring& value) {
    return {L"tovir.main.jar=" + (value.empty() ? std::wstring(L"<the jar>") : value)};
}

std::vector<std::wstring> insteadOfSplash(const std::wstring& value) {
    return {L"tovir.splash=" + (value.empty() ? L"<image file>" : value)};
}

std::vector<std::wstring> insteadOfEquals(const wchar_t* name, const std::wstring& value) {
    return {std::wstring(name) + L"=" + (value.empty() ? L"<value>" : value)};
}

std::vector<std::wstring> insteadOfModulePath(const std::wstring& value) {
    return insteadOfEquals(L"--module-path", value);
}
std::vector<std::wstring> insteadOfAddOpens(const std::wstring& value) { return insteadOfEquals(L"--add-opens", value); }
std::vector<std::wstring> insteadOfAddExports(const std::wstring& value) {
    return insteadOfEquals(L"--add-exports", value);
}
std::vector<std::wstring> insteadOfAddModules(const std::wstring& value) {
    return insteadOfEquals(L"--add-modules", value);
}
std::vector<std::wstring> insteadOfModule(const std::wstring&) {
    return {L"tovir.main.class=<the main class of the module>", L"--add-modules=<the module>"};
}

constexpr JavaCommandOption refusedOptions[] = {
    {L"-cp", insteadOfClassPath, false},
    {L"-classpath", insteadOfClassPath, false},
    {L"--class-path", insteadOfClassPath, false},
    {L"-jar", insteadOfJar, false},
    {L"-splash", insteadOfSplash, false},
    {L"--module-path", insteadOfModulePath, true},
    {L"-p", insteadOfModulePath, false},
    {L"--add-opens", insteadOfAddOpens, true},
    {L"--add-exports", insteadOfAddExports, true},
    {L"--add-modules", insteadOfAddModules, true},
    {L"-m", insteadOfModule, false},
    {L"--module", insteadOfModule, false},
};

bool isValueSeparator(wchar_t c) {
    return isBlank(c) || c == L'=' || c == L':';
}

std::wstring unquoted(std::wstring value) {
    trim(value);
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::optional<RefusedOption> findRefusedOption(const std::wstring& line) {
    for (const JavaCommandOption& option : refusedOptions) {
        const std::wstring name = option.name;
        if (!startsWith(line, name)) continue;
        if (line.size() > name.size() && !isValueSeparator(line[name.size()])) continue;
        if (option.vmTakesEquals && line.size() > name.size() && line[name.size()] == L'=') continue;
        // "-p" and "-m" are refused only with a value after a blank, or alone.
        if (name.size() == 2 && line.size() > name.size() && !isBlank(line[name.size()])) continue;
        const std::wstring value = line.size() > name.size() ? unquoted(line.substr(name.size() + 1)) : std::wstring();
        return RefusedOption{name, option.instead(value)};
    }
    return std::nullopt;
}

namespace {

// Options that a VM of the given feature release or later no longer knows: it answers
// "Unrecognized VM option" (or "Unrecognized option") and is not created. Kept small:
// only removals that the JDK's release notes state, each checked against OpenJDK 17.
struct GoneOption {
    const wchar_t* prefix;   // as the option begins
    int goneIn;              // the first feature release that refuses it
    const wchar_t* words = nullptr;  // what the VM prints; none: "Unrecognized ..." as for any option
};
constexpr GoneOption goneOptions[] = {
    // JDK 17 release notes, "Removed Features and Options": the obsolete PermGen flags expired.
    {L"-XX:MaxPermSize=", 17},
    {L"-XX:PermSize=", 17},
    // JEP 363 (JDK 14): the Concurrent Mark Sweep collector removed.
    {L"-XX:+UseConcMarkSweepGC", 14},
    {L"-XX:-UseConcMarkSweepGC", 14},
    // JEP 214 (JDK 9): the GC combinations deprecated in JDK 8 removed, -Xincgc with them.
    {L"-Xincgc", 9},
    // JDK 10 release notes: -XX:+UseParNewGC removed (JDK-8173421).
    {L"-XX:+UseParNewGC", 10},
    // JDK 11 release notes: the obsolete -XX:+AggressiveOpts expired.
    {L"-XX:+AggressiveOpts", 11},
    {L"-XX:-AggressiveOpts", 11},
    // JEP 261 (JDK 9): the boot class path can no longer be prepended to.
    {L"-Xbootclasspath/p:", 9, L"-Xbootclasspath/p is no longer a supported option."},
};

// The collectors a VM can be told to use; two at once end it as it starts.
constexpr const wchar_t* collectorFlags[] = {L"UseSerialGC", L"UseParallelGC", L"UseG1GC",
                                             L"UseZGC",      L"UseShenandoahGC", L"UseEpsilonGC"};

// Characters that do not show on screen, found at the end of values pasted from
// documents and web pages.
bool isInvisible(wchar_t c) {
    return c == 0x00A0 || c == 0x2007 || c == 0x202F || c == 0x200B || c == 0x200C || c == 0x200D ||
           c == 0x2060 || c == 0xFEFF || c == 0x3000 || c == 0x180E;
}

// A size as -Xmx takes it: digits and an optional k, m, g or t (either case); -1 when
// it is none.
long long sizeInBytes(const std::wstring& text) {
    if (text.empty()) return -1;
    long long value = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        if (value > (1LL << 50)) return -1;
        value = value * 10 + (text[i] - L'0');
    }
    if (i == 0) return -1;
    if (i == text.size()) return value;
    if (i + 1 != text.size()) return -1;
    switch (text[i]) {
    case L'k': case L'K': return value << 10;
    case L'm': case L'M': return value << 20;
    case L'g': case L'G': return value << 30;
    case L't': case L'T': return value << 40;
    }
    return -1;
}

}  // namespace

int featureRelease(const std::wstring& version) {
    std::size_t i = 0;
    auto number = [&] {
        int value = -1;
        while (i < version.size() && version[i] >= L'0' && version[i] <= L'9') {
            value = (value < 0 ? 0 : value) * 10 + (version[i] - L'0');
            if (value > 100000) return -1;
            ++i;
        }
        return value;
    };
    const int first = number();
    if (first == 1 && i < version.size() && version[i] == L'.') {
        ++i;
        return number();
    }
    return first;
}

namespace {

// HotSpot's words for an option it does not know: -XX options by their name and value.
std::wstring unrecognized(const std::wstring& option) {
    return msg::unrecognizedOption(option);
}

// "-Xms128m -Xmx512m": the VM takes each line as one option, so the second becomes part
// of the first. A -D property takes it into its value instead, and is left alone.
std::optional<VmRefusal> twoOptionsOnOneLine(const std::wstring& option) {
    if (!startsWith(option, L"-X")) return std::nullopt;
    std::size_t blank = option.find_first_of(L" \t");
    while (blank != std::wstring::npos && blank + 1 < option.size() && isBlank(option[blank + 1])) ++blank;
    if (blank == std::wstring::npos || blank + 1 >= option.size() || option[blank + 1] != L'-') return std::nullopt;
    std::wstring words = unrecognized(option);
    if (startsWith(option, L"-Xms")) words = msg::invalidInitialHeap(option);
    if (startsWith(option, L"-Xmx")) words = msg::invalidMaximumHeap(option);
    return VmRefusal{option, msg::check::twoOptionsOnOneLine, words, false};
}

// "-javaagent:agent.jar=options" whose jar is not there: the VM ends as it starts.
std::optional<VmRefusal> missingAgent(const std::wstring& option, const platform::Disk& disk) {
    const std::wstring prefix = L"-javaagent:";
    if (!startsWith(option, prefix)) return std::nullopt;
    const std::wstring jar = option.substr(prefix.size(), option.find(L'=') - prefix.size());
    if (jar.empty() || disk.kind(jar) != platform::PathKind::none) return std::nullopt;
    return VmRefusal{option, msg::check::agentJarMissing(jar), msg::vmAgentFailed, true};
}

// "-agentpath:/x/libagent.so=options" whose library is not there: the VM ends as it
// starts. A name without a folder is looked for in the system's library folders, which
// only the loader knows, so it is left to the VM.
std::optional<VmRefusal> missingAgentLibrary(const std::wstring& option, const platform::Disk& disk) {
    const std::wstring prefix = L"-agentpath:";
    if (!startsWith(option, prefix)) return std::nullopt;
    const std::wstring library = option.substr(prefix.size(), option.find(L'=') - prefix.size());
    if (library.find_first_of(L"/\\") == std::wstring::npos || disk.kind(library) != platform::PathKind::none)
        return std::nullopt;
    return VmRefusal{option, msg::check::agentLibraryMissing(library),
                     msg::vmAgentLibraryNotFound(library, platform::vmMissingLibraryWords(library)), true};
}

}  // namespace

std::optional<VmRefusal> findVmRefusal(const std::vector<std::wstring>& options, const std::wstring& jvmVersion,
                                       const platform::Disk& disk) {
    const int release = featureRelease(jvmVersion);
    long long maximum = -1, initial = -1;
    std::set<std::wstring> collectors;
    std::wstring secondCollector;
    for (const std::wstring& option : options) {
        if (std::optional<RefusedOption> refused = findRefusedOption(option))
            return VmRefusal{option, msg::check::onlyJavaCommandKnows(refused->option), unrecognized(option), false};
        if (!option.empty() && isInvisible(option.back()) && !startsWith(option, L"-D"))
            return VmRefusal{option, msg::check::endsInInvisibleCharacter([&] {
                                 wchar_t hex[8];
                                 swprintf(hex, 8, L"%04X", static_cast<unsigned>(option.back()));
                                 return std::wstring(hex);
                             }()),
                             unrecognized(option), false};
        for (const GoneOption& gone : goneOptions)
            if (release >= gone.goneIn && startsWith(option, gone.prefix))
                return VmRefusal{option, msg::check::goneFrom(decimalText(gone.goneIn)),
                                 gone.words ? gone.words : unrecognized(option), false};
        if (std::optional<VmRefusal> joined = twoOptionsOnOneLine(option)) return joined;
        for (const wchar_t* flag : collectorFlags) {
            if (option == L"-XX:+" + std::wstring(flag) && collectors.insert(flag).second && collectors.size() == 2)
                secondCollector = option;
            if (option == L"-XX:-" + std::wstring(flag)) collectors.erase(flag);
        }
        if (std::optional<VmRefusal> agent = missingAgent(option, disk)) return agent;
        if (std::optional<VmRefusal> agent = missingAgentLibrary(option, disk)) return agent;
        if (startsWith(option, L"-Xmx")) maximum = sizeInBytes(option.substr(4));
        if (startsWith(option, L"-XX:MaxHeapSize=")) maximum = sizeInBytes(option.substr(16));
        if (startsWith(option, L"-Xms")) initial = sizeInBytes(option.substr(4));
        if (startsWith(option, L"-XX:InitialHeapSize=")) initial = sizeInBytes(option.substr(20));
    }
    // HotSpot's own limits, checked once every option is read: it prints its reason and
    // ends the process.
    if (collectors.size() > 1) {
        const std::wstring words = msg::vmMultipleCollectors;
        return VmRefusal{secondCollector, msg::check::secondCollector, words, true};
    }
    if (maximum >= 0 && maximum < 2LL * 1024 * 1024) {
        const std::wstring words = msg::vmTooSmallHeap;
        return VmRefusal{L"-Xmx", msg::check::heapBelow2Mb, words, true};
    }
    if (maximum >= 0 && initial > maximum) {
        const std::wstring words = msg::vmInitialAboveMaximum;
        return VmRefusal{L"-Xms", msg::check::initialAboveMaximum, words, true};
    }
    return std::nullopt;
}
