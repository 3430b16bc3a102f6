#include "launch/StartupArchive.h"

#include <cstdlib>

#include "common/Hash64.h"
#include "common/Text.h"

namespace {

constexpr char recordHeading[] = "tovir startup archive 1\n";

const char* kindName(ArchiveKind kind) {
    return kind == ArchiveKind::linkedClasses ? "linked" : "static";
}

// An -XX option's name, without its sign or value.
std::wstring flagName(const std::wstring& option) {
    std::wstring name = option.substr(4);
    if (!name.empty() && (name[0] == L'+' || name[0] == L'-')) name.erase(0, 1);
    return name.substr(0, name.find(L'='));
}

// Options of the launch that the background dump does not take: what names this run
// or its arguments, agents, and whatever writes files or runs commands of its own.
bool staysWithTheRun(const std::wstring& option) {
    for (const wchar_t* prefix : {L"-Xlog", L"-verbose", L"-javaagent:", L"-agentlib:", L"-agentpath:", L"-Xrun",
                                  L"-Xloggc", L"-Xdebug"})
        if (startsWith(option, prefix)) return true;
    if (!startsWith(option, L"-XX:")) return false;
    const std::wstring name = flagName(option);
    for (const wchar_t* flag : {L"HeapDumpOnOutOfMemoryError", L"HeapDumpPath", L"ErrorFile", L"OnError",
                                L"OnOutOfMemoryError", L"StartFlightRecording", L"FlightRecorderOptions",
                                L"LogFile", L"LogVMOutput"})
        if (name == flag) return true;
    return false;
}

std::string utf8(const std::wstring& text) {
    return encodeUtf8(text);
}

std::string number(std::uint64_t value) {
    return std::to_string(value);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        result.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return result;
}

bool startsWithText(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The jar named by a "jar" line: after its size, time and hash.
std::wstring jarPathOf(const std::string& line) {
    std::size_t at = 0;
    for (int field = 0; field < 4 && at != std::string::npos; ++field) at = line.find(' ', at + 1);
    if (at == std::string::npos) return std::wstring();
    const std::string path = line.substr(at + 1);
    return decodeText(path.data(), path.size(), TextEncoding::utf8);
}

// The reason for the first line where the record and the current key differ.
std::wstring keyDifference(const std::vector<std::string>& recorded, const std::vector<std::string>& current) {
    for (std::size_t i = 0; i < recorded.size() || i < current.size(); ++i) {
        const std::string was = i < recorded.size() ? recorded[i] : std::string();
        const std::string now = i < current.size() ? current[i] : std::string();
        if (was == now) continue;
        if (startsWithText(was, "jar ") && startsWithText(now, "jar ") && jarPathOf(was) == jarPathOf(now)) {
            const bool sameSizeAndTime = was.substr(0, was.find(' ', was.find(' ', 4) + 1)) ==
                                         now.substr(0, now.find(' ', now.find(' ', 4) + 1));
            return L"the jar " + jarPathOf(now) +
                   (sameSizeAndTime ? L" has other content with the same size and time" : L" changed");
        }
        if (startsWithText(was, "option ") || startsWithText(now, "option ")) return L"the JVM options changed";
        if (startsWithText(was, "jar ") || startsWithText(now, "jar ")) return L"the class path changed";
        if (startsWithText(was, "kind ") || startsWithText(was, "jvm ") || startsWithText(was, "release ") ||
            startsWithText(was, "library "))
            return L"it was made by another JVM build";
        return L"its record is not one this launcher wrote";
    }
    return std::wstring();
}

}  // namespace

ArchiveKind archiveKindFor(int featureVersion) {
    if (featureVersion >= 24) return ArchiveKind::linkedClasses;
    if (featureVersion >= 13) return ArchiveKind::classData;
    return ArchiveKind::none;
}

bool changesEveryRun(const std::wstring& option) {
    return startsWith(option, L"-Dsun.java.command=") || startsWith(option, L"-Dprocess.id=");
}

std::string keyRecord(const ArchiveKey& key) {
    std::string record = recordHeading;
    record += std::string("kind ") + kindName(key.kind) + "\n";
    record += "jvm " + utf8(key.jvmHome) + "\n";
    record += "release " + utf8(hex64(key.releaseHash)) + "\n";
    record += "library " + number(key.librarySize) + " " + std::to_string(key.libraryModified) + "\n";
    for (const std::wstring& option : key.options)
        if (!changesEveryRun(option)) record += "option " + utf8(withoutControlCharacters(option)) + "\n";
    for (const JarFacts& jar : key.jars)
        record += "jar " + number(jar.exists ? jar.size : 0) + " " + std::to_string(jar.exists ? jar.modified : -1) + " " +
                  utf8(hex64(jar.contentHash)) + " " + utf8(withoutControlCharacters(jar.path)) + "\n";
    return record;
}

std::wstring archiveBaseName(const ArchiveKey& key) {
    ArchiveKey named = key;
    for (JarFacts& jar : named.jars) jar = JarFacts{jar.path};
    return hex64(hash64(keyRecord(named)));
}

std::string archiveLine(std::uint64_t size, std::uint64_t hash) {
    return "archive " + number(size) + " " + utf8(hex64(hash)) + "\n";
}

std::string seenLine(const std::wstring& path, const SeenFile& seen) {
    return "seen " + number(seen.size) + " " + std::to_string(seen.modified) + " " + number(seen.identity) + " " +
           std::to_string(seen.changed) + " " + utf8(hex64(seen.hash)) + " " + utf8(withoutControlCharacters(path)) +
           "\n";
}

SeenFiles::SeenFiles(const std::string& record) {
    const std::string zero = utf8(hex64(0));
    for (std::string line : lines(record)) {
        if (!startsWithText(line, "seen ")) continue;
        std::size_t at = 0;
        for (int field = 0; field < 5 && at != std::string::npos; ++field) at = line.find(' ', at + 1);
        if (at == std::string::npos || line.size() < at + 18 || line[at + 17] != ' ') continue;
        const std::uint64_t hash = std::strtoull(line.substr(at + 1, 16).c_str(), nullptr, 16);
        m_hashes[line.replace(at + 1, 16, zero) + "\n"] = hash;
    }
}

bool SeenFiles::hashOf(const std::wstring& path, const SeenFile& facts, std::uint64_t& hash) const {
    SeenFile probe = facts;
    probe.hash = 0;
    const auto found = m_hashes.find(seenLine(path, probe));
    if (found == m_hashes.end()) return false;
    hash = found->second;
    return true;
}

std::wstring staleReason(const std::string& recordText, const std::string& currentKey, bool archiveExists,
                         std::uint64_t archiveSize, std::uint64_t archiveHash) {
    std::string recorded;
    for (const std::string& line : lines(recordText))
        if (!startsWithText(line, "seen ")) recorded += line + "\n";
    std::vector<std::string> was = lines(recorded);
    if (was.empty() || !startsWithText(was.back(), "archive ")) return L"its record is not one this launcher wrote";
    const std::string archive = was.back() + "\n";
    was.pop_back();
    const std::wstring difference = keyDifference(was, lines(currentKey));
    if (!difference.empty()) return difference;
    if (!archiveExists) return L"the archive is missing";
    const std::string size = "archive " + number(archiveSize) + " ";
    if (archive.compare(0, size.size(), size) != 0) return L"its size is not the size recorded when it was made";
    if (archive != archiveLine(archiveSize, archiveHash)) return L"its content is not the content recorded when it was made";
    return std::wstring();
}

bool isCompleteArchiveStart(std::uint32_t firstWord) {
    return firstWord == 0xf00baba2u;
}

std::wstring sharingOption(const std::vector<std::wstring>& options) {
    for (const std::wstring& option : options) {
        if (startsWith(option, L"-Xshare")) return option;
        if (!startsWith(option, L"-XX:")) continue;
        const std::wstring name = flagName(option);
        for (const wchar_t* flag : {L"SharedArchiveFile", L"ArchiveClassesAtExit", L"AutoCreateSharedArchive",
                                    L"RecordDynamicDumpInfo", L"SharedClassListFile", L"DumpLoadedClassList"})
            if (name == flag) return option;
        if (startsWith(name, L"AOT")) return option;
    }
    return std::wstring();
}

ArchiveOptions useOptions(ArchiveKind kind, const std::wstring& archive, const std::wstring& log) {
    const auto tags = [kind](const std::wstring& level) {
        return kind == ArchiveKind::linkedClasses ? L"cds*=" + level + L",aot*=" + level : L"cds*=" + level;
    };
    ArchiveOptions options;
    options.front = {L"-Xlog:" + tags(L"off")};
    options.back = {L"-XX:SharedArchiveFile=" + archive,
                    L"-Xlog:" + tags(L"warning") + L":file=\"" + log + L"\"::filecount=0"};
    return options;
}

std::vector<std::wstring> listOptions(const std::wstring& classList) {
    return {L"-XX:DumpLoadedClassList=" + classList};
}

std::vector<std::wstring> dumpArguments(ArchiveKind kind, const std::wstring& classList,
                                        const std::wstring& temporary,
                                        const std::vector<std::wstring>& launchOptions) {
    std::vector<std::wstring> arguments;
    for (const std::wstring& option : launchOptions)
        if (!changesEveryRun(option) && !staysWithTheRun(option)) arguments.push_back(option);
    arguments.push_back(L"-Xshare:dump");
    arguments.push_back(L"-XX:SharedClassListFile=" + classList);
    arguments.push_back(L"-XX:SharedArchiveFile=" + temporary);
    if (kind == ArchiveKind::linkedClasses) arguments.push_back(L"-XX:+AOTClassLinking");
    return arguments;
}
