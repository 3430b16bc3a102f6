#include "launch/StartupArchiveCache.h"

#include <cstdio>
#include <cstring>

#include "common/Failure.h"
#include "common/Hash64.h"
#include "common/Text.h"
#include "jvmselect/JVMCandidate.h"
#include "launch/LaunchPlan.h"
#include "launch/MainMethod.h"
#include "platform/CacheFiles.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ReadOnlyFile.h"
#include "platform/ReleaseFile.h"
#include "settings/DebugFile.h"

namespace {

constexpr wchar_t sep = platform::pathSeparator;
// Starts whose making of the archive did not finish before the launcher gives up on it.
constexpr int failuresBeforeGivingUp = 3;

// The files of one archive, all in the application's cache folder.
struct ArchiveFiles {
    std::wstring archive, record, lock, pending, temporary, configuration, log, failed;

    ArchiveFiles(const std::wstring& folder, const std::wstring& base, ArchiveKind kind) {
        const std::wstring stem = folder + sep + base;
        archive = stem + (kind == ArchiveKind::aotCache ? L".aot" : L".jsa");
        record = stem + L".record";
        lock = stem + L".lock";
        pending = stem + L".pending";
        temporary = archive + L".part";
        configuration = stem + L".aotconf";
        log = stem + L".log";
        failed = stem + L".failed";
    }
};

std::string readSmallFile(const std::wstring& path) {
    std::string content;
    if (!platform::fileFacts(path).isFile || platform::readConfigurationFile(path, content) != platform::FileRead::done)
        return std::string();
    return content;
}

bool hashRange(std::FILE* file, std::uint64_t from, std::uint64_t count, Hash64& hash) {
    if (!platform::seekTo(file, from)) return false;
    std::vector<char> buffer(1 << 20);
    while (count > 0) {
        const std::size_t want = count < buffer.size() ? static_cast<std::size_t>(count) : buffer.size();
        if (std::fread(buffer.data(), 1, want, file) != want) return false;
        hash.add(buffer.data(), want);
        count -= want;
    }
    return true;
}

bool hashWholeFile(const std::wstring& path, std::uint64_t& size, std::uint64_t& hash) {
    platform::ReadOnlyFile file = platform::openForReading(path);
    Hash64 sum;
    if (!file || !platform::fileSize(file.get(), size) || !hashRange(file.get(), 0, size, sum)) return false;
    hash = sum.value();
    return true;
}

std::uint32_t littleEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint32_t firstWord(const std::wstring& path) {
    platform::ReadOnlyFile file = platform::openForReading(path);
    unsigned char bytes[4] = {};
    return file && std::fread(bytes, 1, 4, file.get()) == 4 ? littleEndian32(bytes) : 0;
}

// A jar's content hash: its central directory and end record, which hold every entry's
// CRC-32 and sizes. A file without one (or a ZIP64 one) is hashed whole.
std::uint64_t jarContentHash(const std::wstring& path) {
    platform::ReadOnlyFile file = platform::openForReading(path);
    std::uint64_t size = 0;
    if (!file || !platform::fileSize(file.get(), size)) return 0;
    const std::uint64_t tail = size < 65557 ? size : 65557;
    std::vector<unsigned char> end(static_cast<std::size_t>(tail));
    if (!platform::seekTo(file.get(), size - tail) || std::fread(end.data(), 1, end.size(), file.get()) != end.size())
        return 0;
    Hash64 hash;
    for (std::size_t at = end.size() >= 22 ? end.size() - 22 : 0; end.size() >= 22; --at) {
        if (littleEndian32(&end[at]) == 0x06054b50u) {
            const std::uint64_t directorySize = littleEndian32(&end[at + 12]);
            const std::uint64_t directoryAt = littleEndian32(&end[at + 16]);
            const std::uint64_t endAt = size - tail + at;
            if (directorySize != 0xffffffffu && directoryAt != 0xffffffffu && directoryAt + directorySize <= endAt &&
                hashRange(file.get(), directoryAt, directorySize, hash)) {
                hash.add(&end[at], end.size() - at);
                return hash.value();
            }
            break;
        }
        if (at == 0) break;
    }
    Hash64 whole;
    return hashRange(file.get(), 0, size, whole) ? whole.value() : 0;
}

std::vector<std::wstring> classPathElements(const std::wstring& text) {
    std::vector<std::wstring> elements;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(platform::listSeparator, begin);
        elements.push_back(text.substr(begin, end == std::wstring::npos ? end : end - begin));
        if (end == std::wstring::npos) return elements;
        begin = end + 1;
    }
}

std::wstring cacheFolder(const std::wstring& applicationName) {
    const std::wstring chosen = platform::environmentVariable(L"TOVIR_CACHE_DIR");
    if (!chosen.empty()) return chosen + sep + applicationName;
    const std::wstring base = platform::userCacheFolder();
    return base.empty() ? base : base + sep + L"tovir" + sep + applicationName;
}

StartupArchivePlan disabled(StartupArchivePlan archive, const std::wstring& why) {
    archive.state = StartupArchivePlan::State::disabled;
    archive.why = why;
    return archive;
}

int failureCount(const ArchiveFiles& files) {
    const std::string text = readSmallFile(files.failed);
    return text.empty() ? 0 : std::atoi(text.c_str());
}

std::wstring javaHomeOf(const JVMCandidate& jvm, const std::wstring& library) {
    if (!jvm.getJavaHomePath().empty()) return jvm.getJavaHomePath();
    std::wstring folder = library;
    for (int up = 0; up < 5; ++up) {
        const std::size_t at = folder.find_last_of(L"\\/");
        if (at == std::wstring::npos || at == 0) break;
        folder.resize(at);
        if (platform::fileFacts(folder + sep + L"release").isFile) return folder;
    }
    return std::wstring();
}

}  // namespace

std::wstring chosenJavaVersion(const JVMCandidate& jvm, const std::wstring& library) {
    if (!jvm.getVersion().empty()) return jvm.getVersion();
    const std::string release = platform::releaseJavaVersion(readSmallFile(javaHomeOf(jvm, library) + sep + L"release"));
    return decodeText(release.c_str(), release.size(), TextEncoding::utf8);
}

std::wstring archiveApplicationName(const std::wstring& executablePath) {
    std::wstring name = executablePath.substr(executablePath.find_last_of(L"\\/") + 1);
    const std::wstring suffix = platform::executableSuffix;
    std::wstring end = name.size() > suffix.size() ? name.substr(name.size() - suffix.size()) : std::wstring();
    if (!suffix.empty() && toLowerAscii(end) == suffix) name.resize(name.size() - suffix.size());
    return name;
}

StartupArchivePlan planStartupArchive(bool enabled, const LaunchPlan& plan, const std::wstring& applicationName) {
    using State = StartupArchivePlan::State;
    StartupArchivePlan archive;
    if (!enabled) return archive;
    if (!plan.jvm) return disabled(archive, L"no JVM was chosen");
    if (plan.optionsFailure) return disabled(archive, L"the JVM options could not be made");
    // A JVM named by its library path (tovir.jvm.path) has no version or home of its own:
    // the release file of the home that holds the library tells both.
    const std::wstring home = javaHomeOf(*plan.jvm, plan.library);
    const std::string release = readSmallFile(home + sep + L"release");
    const int feature = javaFeatureVersion(plan.javaVersion);
    archive.kind = archiveKindFor(feature);
    if (archive.kind == ArchiveKind::none)
        return disabled(archive, L"the chosen JVM is Java " + std::to_wstring(feature) +
                                     L", which cannot archive an application's classes (Java 13 or later can)");
    archive.folder = cacheFolder(applicationName);
    if (archive.folder.empty()) return disabled(archive, L"this user has no cache folder");

    ArchiveKey key;
    key.kind = archive.kind;
    key.jvmHome = home;
    key.releaseHash = hash64(release);
    const platform::FileFacts library = platform::fileFacts(plan.library);
    key.librarySize = library.size;
    key.libraryModified = library.modified;
    key.options = plan.options;
    for (const std::wstring& element : classPathElements(plan.vmClassPath)) {
        const std::wstring path = element.empty() || !platform::isAbsolutePath(element)
                                      ? plan.workingFolder + sep + (element.empty() ? L"." : element)
                                      : element;
        // The JVM archives no class from a folder, and could not tell a changed one.
        if (platform::pathKind(path) == platform::PathKind::folder)
            return disabled(archive, L"the class path holds a folder: " + path);
        const platform::FileFacts facts = platform::fileFacts(path);
        key.jars.push_back({path, facts.isFile, facts.size, facts.modified, facts.isFile ? jarContentHash(path) : 0});
    }
    archive.key = keyRecord(key);
    const ArchiveFiles files(archive.folder, archiveBaseName(key), archive.kind);
    archive.archive = files.archive;
    if (failureCount(files) >= failuresBeforeGivingUp)
        return disabled(archive, L"making it did not finish " + std::to_wstring(failuresBeforeGivingUp) +
                                     L" times (see " + files.log + L"); delete " + files.failed + L" to try again");

    const std::string record = readSmallFile(files.record);
    const platform::FileFacts found = platform::fileFacts(files.archive);
    if (!record.empty() || found.isFile) {
        std::uint64_t size = 0, hash = 0;
        const bool readable = found.isFile && hashWholeFile(files.archive, size, hash);
        archive.why = record.empty() ? L"there is no record of its making"
                                     : staleReason(record, archive.key, readable, size, hash);
        archive.state = archive.why.empty() ? State::valid : State::stale;
        archive.options = archive.why.empty() ? useOptions(archive.kind, files.archive)
                                              : createOptions(archive.kind, archive.kind == ArchiveKind::aotCache
                                                                                ? files.configuration
                                                                                : files.temporary);
        return archive;
    }
    const std::string pending = readSmallFile(files.pending);
    const bool forThisKey = pending.compare(0, archive.key.size(), archive.key) == 0 && !archive.key.empty();
    const bool makingStarted = forThisKey && pending.substr(archive.key.size()) == "started\n";
    if (forThisKey && isCompleteArchiveStart(archive.kind, firstWord(files.temporary))) {
        archive.state = State::made;
        archive.options = useOptions(archive.kind, files.archive);
    } else if (forThisKey && !makingStarted && archive.kind == ArchiveKind::aotCache &&
               isCompleteConfigurationStart(firstWord(files.configuration))) {
        archive.state = State::recorded;
    } else {
        archive.state = State::none;
        archive.options = createOptions(archive.kind, archive.kind == ArchiveKind::aotCache ? files.configuration
                                                                                              : files.temporary);
    }
    return archive;
}

std::wstring startupArchiveStateName(StartupArchivePlan::State state) {
    using State = StartupArchivePlan::State;
    switch (state) {
        case State::off: return L"off";
        case State::disabled: return L"disabled";
        case State::none: return L"none";
        case State::valid: return L"valid";
        case State::stale: return L"stale";
        case State::made: return L"made";
        case State::recorded: return L"recorded";
    }
    return std::wstring();
}

std::wstring describeStartupArchive(const StartupArchivePlan& archive) {
    using State = StartupArchivePlan::State;
    switch (archive.state) {
        case State::off: return L"off";
        case State::disabled: return L"disabled: " + archive.why;
        case State::none: return L"none yet: this start makes it, in " + archive.folder;
        case State::valid: return L"valid, used: " + archive.archive;
        case State::stale: return L"stale, " + archive.why + L": this start deletes it and makes a new one";
        case State::made:
            return L"made by an earlier start: this start checks it, puts it in place and uses it: " + archive.archive;
        case State::recorded:
            return L"recorded by an earlier start: this start makes it in the background, for the next starts";
    }
    return std::wstring();
}

namespace {

void record(const LaunchPlan& plan, const std::wstring& text) {
    if (!plan.debugFile.empty()) appendToDebugFile(plan.debugFile, L"Startup archive: " + text);
}

void removeArchiveFiles(const ArchiveFiles& files) {
    for (const std::wstring* path : {&files.archive, &files.record, &files.temporary, &files.configuration,
                                     &files.pending})
        platform::removeFile(*path);
}

// The archive an earlier start made, checked and put in place: its record first, so
// that a reader never finds the archive without the record that vouches for it.
bool checkIn(const StartupArchivePlan& archive, const ArchiveFiles& files) {
    std::uint64_t size = 0, hash = 0;
    if (!hashWholeFile(files.temporary, size, hash)) return false;
    if (!platform::writeFileAtomically(files.record, archive.key + archiveLine(size, hash)) ||
        !platform::replaceFile(files.temporary, files.archive)) {
        platform::removeFile(files.record);
        return false;
    }
    platform::removeFile(files.pending);
    return true;
}

// Windows hands options to the VM in the ANSI code page: a folder it cannot hold as
// written would reach the VM as another path, where a creating start could fail.
bool passesToTheVm(const std::wstring& folder) {
    try {
        return platform::pathForVmOption(folder) == folder;
    } catch (const FailureMessage&) {
        return false;
    }
}

std::wstring javaProgram(const LaunchPlan& plan) {
    return javaHomeOf(*plan.jvm, plan.library) + sep + L"bin" + sep + L"java" + platform::executableSuffix;
}

}  // namespace

std::vector<std::wstring> settleStartupArchive(const LaunchPlan& plan) {
    using State = StartupArchivePlan::State;
    const StartupArchivePlan& planned = plan.startupArchive;
    if (planned.state == State::off) return {};
    record(plan, describeStartupArchive(planned));
    if (planned.state == State::disabled || planned.state == State::valid) return planned.options;
    if (!platform::makeFolders(planned.folder)) {
        record(plan, L"not made: the cache folder cannot be made: " + planned.folder);
        return {};
    }
    if (!passesToTheVm(planned.folder)) {
        record(plan, L"not made: the cache folder's path cannot be given to the JVM: " + planned.folder);
        return {};
    }
    // One start at a time makes or changes it; the others run without, as before.
    const std::wstring base = planned.archive.substr(0, planned.archive.size() - 4);
    const ArchiveFiles files(planned.folder, base.substr(base.find_last_of(sep) + 1), planned.kind);
    platform::FileLock lock(files.lock);
    if (!lock.held()) {
        record(plan, platform::fileFacts(files.lock).isFile
                         ? L"not made now: another start holds " + files.lock
                         : L"not made: the cache folder is not writable: " + planned.folder);
        return {};
    }
    // Under the lock, what is there now: another start may have finished meanwhile.
    const StartupArchivePlan now = planStartupArchive(true, plan, planned.folder.substr(planned.folder.find_last_of(sep) + 1));
    switch (now.state) {
        case State::valid:
            return now.options;
        case State::made:
            if (checkIn(now, files)) {
                record(plan, L"put in place: " + files.archive);
                return now.options;
            }
            removeArchiveFiles(files);
            record(plan, L"not put in place: it could not be checked or moved");
            return {};
        case State::recorded: {
            // The user does not wait: a background java makes it, holding the lock.
            if (!platform::writeFileAtomically(files.pending, now.key + "started\n")) return {};
            lock.keepUntilExit();
            platform::removeFile(files.temporary);
            const bool started = platform::startDetached(
                javaProgram(plan), aotCreateArguments(files.configuration, files.temporary, plan.options), files.log);
            record(plan, started ? L"being made in the background, logged in " + files.log
                                 : L"not made: " + javaProgram(plan) + L" could not be started");
            return {};
        }
        case State::none:
        case State::stale: {
            // A start that began making it and did not finish counts against it.
            if (readSmallFile(files.pending).compare(0, now.key.size(), now.key) == 0)
                platform::writeFileAtomically(files.failed, std::to_string(failureCount(files) + 1) + "\n");
            removeArchiveFiles(files);
            if (!platform::writeFileAtomically(files.pending, now.key)) {
                record(plan, L"not made: the cache folder is not writable: " + planned.folder);
                return {};
            }
            // Held to the end of this process: the JVM writes the archive as it exits.
            lock.keepUntilExit();
            return now.options;
        }
        case State::off:
        case State::disabled:
            break;
    }
    return {};
}
