#include "launch/StartupArchiveCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/Failure.h"
#include "common/Hash64.h"
#include "common/Text.h"
#include "jvmselect/JVMCandidate.h"
#include "launch/ArchiveCleaning.h"
#include "launch/LaunchPlan.h"
#include "launch/MainMethod.h"
#include "launch/StartupArchiveSweep.h"
#include "platform/CacheFiles.h"
#include "platform/CacheFolder.h"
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
    std::wstring archive, record, lock, pending, temporary, classList, log, failed;

    ArchiveFiles(const std::wstring& folder, const std::wstring& base) {
        const std::wstring stem = folder + sep + base;
        archive = stem + L".jsa";
        record = stem + L".record";
        lock = stem + L".lock";
        pending = stem + L".pending";
        temporary = archive + L".part";
        classList = stem + L".classlist";
        log = stem + L".log";
        failed = stem + L".failed";
    }

    std::vector<const std::wstring*> all() const {
        return {&archive, &record, &lock, &pending, &temporary, &classList, &log, &failed};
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
    std::vector<char> buffer(1 << 16);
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

// JAVA_TOOL_OPTIONS as the VM splits it, on white space (quotes are rare and only
// group words, which cannot turn one into a class-sharing option).
std::vector<std::wstring> wordsOf(const std::wstring& text) {
    std::vector<std::wstring> words;
    std::wstring word;
    for (wchar_t c : text + L" ") {
        if (c != L' ' && c != L'\t' && c != L'\n' && c != L'\r') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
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

// Takes the plan under way rather than a copy of it: one copy per way out is code too.
StartupArchivePlan disabled(StartupArchivePlan& archive, const std::wstring& why) {
    archive.state = StartupArchivePlan::State::disabled;
    archive.why = why;
    return std::move(archive);
}

// The options that give the VM the checked archive.
void useArchive(StartupArchivePlan& archive, const ArchiveFiles& files) {
    ArchiveOptions use = useOptions(archive.kind, files.archive, files.log);
    archive.frontOptions = std::move(use.front);
    archive.options = std::move(use.back);
}

// A marker of failed making counts for a day and for the launcher version that wrote
// it; then the making is tried again. (Another JVM build names another archive.)
constexpr char failedVersionLine[] = "\n" TOVIR_VERSION "\n";

int failureCount(const ArchiveFiles& files) {
    const std::string text = readSmallFile(files.failed);
    const std::size_t end = text.find('\n');
    return end != std::string::npos && text.compare(end, std::string::npos, failedVersionLine) == 0 &&
                   platform::secondsSince(platform::fileFacts(files.failed).modified) <= oneDay
               ? std::atoi(text.c_str())
               : 0;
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

void learnCachedArchive(CachedArchive& archive, const std::wstring& folder, const StartupArchivePlan& plan,
                        platform::FileLock& lock) {
    const ArchiveFiles files(folder, archive.stem);
    lock = platform::FileLock(files.lock);
    archive.busy = !lock.held();
    archive.current = files.archive == plan.archive;
    if (archive.busy) return;
    // Gone, or changed in place: the record (or the .pending, which begins with the same
    // key) names the home on its "jvm" line, and the hash of its release file on the
    // "release" line that follows.
    std::string key = readSmallFile(files.record);
    if (key.empty()) key = readSmallFile(files.pending);
    const std::size_t home = key.find("\njvm "), release = key.find("\nrelease ", home);
    if (release != std::string::npos) {
        const std::wstring path = decodeText(key.data() + home + 5, release - home - 5, TextEncoding::utf8);
        archive.jvmGone = !platform::fileFacts(path).isFolder ||
                          std::strtoull(key.c_str() + release + 9, nullptr, 16) !=
                              hash64(readSmallFile(path + sep + L"release"));
    }
    archive.partComplete = isCompleteArchiveStart(firstWord(files.temporary));
}

std::wstring chosenJavaVersion(const JVMCandidate& jvm, const std::wstring& library) {
    if (!jvm.getVersion().empty()) return jvm.getVersion();
    const std::string release = platform::releaseJavaVersion(readSmallFile(javaHomeOf(jvm, library) + sep + L"release"));
    return decodeText(release.c_str(), release.size(), TextEncoding::utf8);
}

StartupArchivePlan planStartupArchive(bool enabled, const LaunchPlan& plan, const std::wstring& applicationName) {
    using State = StartupArchivePlan::State;
    StartupArchivePlan archive;
    if (!enabled) return archive;
    if (!plan.jvm) return disabled(archive, L"no JVM was chosen");
    if (plan.optionsFailure) return disabled(archive, L"the JVM options could not be made");
    // The user's own choice of class sharing is left exactly as it is.
    std::vector<std::wstring> named = plan.options;
    for (const std::wstring& option : wordsOf(platform::environmentVariable(L"JAVA_TOOL_OPTIONS")))
        named.push_back(option);
    const std::wstring userSharing = sharingOption(named);
    if (!userSharing.empty())
        return disabled(archive, L"the JVM options already choose class sharing: " + userSharing);
    // A JVM named by its library path (tovir.jvm.path) has no version or home of its own:
    // the release file of the home that holds the library tells both.
    const std::wstring home = javaHomeOf(*plan.jvm, plan.library);
    const std::string release = readSmallFile(home + sep + L"release");
    const int feature = javaFeatureVersion(plan.javaVersion);
    archive.kind = archiveKindFor(feature);
    if (archive.kind == ArchiveKind::none)
        return disabled(archive, L"the chosen JVM is Java " + decimalText(feature) +
                                     L", which cannot archive an application's classes (Java 13 or later can)");
    archive.folder = cacheFolder(applicationName);
    if (archive.folder.empty()) return disabled(archive, L"this user has no cache folder");
    // Anything another user could have put there is never given to the VM.
    const std::wstring untrusted = platform::cacheFolderProblem(archive.folder);
    if (!untrusted.empty()) return disabled(archive, untrusted);

    ArchiveKey key;
    key.kind = archive.kind;
    key.jvmHome = home;
    key.releaseHash = hash64(release);
    const platform::FileFacts library = platform::fileFacts(plan.library);
    key.librarySize = library.size;
    key.libraryModified = library.modified;
    key.options = plan.options;
    std::vector<platform::FileFacts> jarFacts;
    for (const std::wstring& element : classPathElements(plan.vmClassPath)) {
        const std::wstring path = element.empty() || !platform::isAbsolutePath(element)
                                      ? plan.workingFolder + sep + (element.empty() ? L"." : element)
                                      : element;
        // The JVM archives no class from a folder, and could not tell a changed one.
        jarFacts.push_back(platform::fileFacts(path));
        if (jarFacts.back().isFolder) return disabled(archive, L"the class path holds a folder: " + path);
        key.jars.push_back({path, jarFacts.back().isFile, jarFacts.back().size, jarFacts.back().modified, 0});
    }
    // Named without the jars' facts: the files are known before any jar is read.
    const ArchiveFiles files(archive.folder, archiveBaseName(key));
    archive.archive = files.archive;
    for (const std::wstring* path : files.all()) {
        const std::wstring problem = platform::untrustedFileProblem(*path);
        if (problem.empty()) continue;
        for (JarFacts& jar : key.jars)
            if (jar.exists) jar.contentHash = jarContentHash(jar.path);
        archive.key = keyRecord(key);
        archive.state = State::stale;
        archive.why = problem;
        archive.options = listOptions(files.classList);
        return archive;
    }
    if (failureCount(files) >= failuresBeforeGivingUp)
        return disabled(archive, L"making it did not finish " + decimalText(failuresBeforeGivingUp) +
                                     L" times (see " + files.log + L"); it is tried again after a day, or once " +
                                     files.failed + L" is deleted");

    // A jar is read only when the file system says it changed since the record was made.
    const std::string record = readSmallFile(files.record);
    const SeenFiles seenBefore(record);
    for (std::size_t i = 0; i < key.jars.size(); ++i) {
        JarFacts& jar = key.jars[i];
        if (!jar.exists) continue;
        SeenFile seen{jar.size, jar.modified, jarFacts[i].identity, jarFacts[i].changed, 0};
        if (!seenBefore.hashOf(jar.path, seen, seen.hash)) seen.hash = jarContentHash(jar.path);
        jar.contentHash = seen.hash;
        archive.seenJars += seenLine(jar.path, seen);
    }
    archive.key = keyRecord(key);

    const platform::FileFacts found = platform::fileFacts(files.archive);
    if (!record.empty() || found.isFile) {
        std::uint64_t size = found.size, hash = 0;
        const bool readable =
            found.isFile &&
            (seenBefore.hashOf(files.archive, {found.size, found.modified, found.identity, found.changed, 0}, hash) ||
             hashWholeFile(files.archive, size, hash));
        archive.why = record.empty() ? L"there is no record of its making"
                                     : staleReason(record, archive.key, readable, size, hash);
        archive.state = archive.why.empty() ? State::valid : State::stale;
        if (archive.why.empty()) {
            useArchive(archive, files);
        } else {
            archive.options = listOptions(files.classList);
        }
        return archive;
    }
    const std::string pending = readSmallFile(files.pending);
    const bool forThisKey = pending.compare(0, archive.key.size(), archive.key) == 0 && !archive.key.empty();
    const bool makingStarted = forThisKey && pending.substr(archive.key.size()) == "started\n";
    if (forThisKey && makingStarted && isCompleteArchiveStart(firstWord(files.temporary))) {
        archive.state = State::made;
        useArchive(archive, files);
    } else if (forThisKey && !makingStarted && platform::fileFacts(files.classList).size > 0) {
        archive.state = State::listed;
    } else {
        archive.state = State::none;
        archive.options = listOptions(files.classList);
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
        case State::listed: return L"listed";
    }
    return std::wstring();
}

std::wstring describeStartupArchive(const StartupArchivePlan& archive) {
    using State = StartupArchivePlan::State;
    switch (archive.state) {
        case State::off: return L"off";
        case State::disabled: return L"disabled: " + archive.why;
        case State::none: return L"none yet: this start lists the classes it loads, in " + archive.folder;
        case State::valid: return L"valid, used: " + archive.archive;
        case State::stale: return L"stale, " + archive.why + L": this start deletes it and lists the classes anew";
        case State::made:
            return L"made in the background: this start checks it, puts it in place and uses it: " + archive.archive;
        case State::listed:
            return L"classes listed by an earlier start: this start has it made in the background, for the next "
                   L"starts";
    }
    return std::wstring();
}

namespace {

void record(const LaunchPlan& plan, const std::wstring& text) {
    if (!plan.debugFile.empty()) appendToDebugFile(plan.debugFile, L"Startup archive: " + text);
}

void removeArchiveFiles(const ArchiveFiles& files) {
    for (const std::wstring* path : {&files.archive, &files.record, &files.temporary, &files.classList,
                                     &files.pending, &files.log})
        platform::removeFile(*path);
    if (!platform::untrustedFileProblem(files.failed).empty()) platform::removeFile(files.failed);
}

// The archive an earlier start made, checked and put in place: its record first, so
// that a reader never finds the archive without the record that vouches for it.
bool checkIn(const StartupArchivePlan& archive, const ArchiveFiles& files) {
    std::uint64_t size = 0, hash = 0;
    if (!hashWholeFile(files.temporary, size, hash)) return false;
    const std::string record = archive.key + archive.seenJars;
    if (!platform::writeFileAtomically(files.record, record + archiveLine(size, hash)) ||
        !platform::replaceFile(files.temporary, files.archive)) {
        platform::removeFile(files.record);
        return false;
    }
    // The archive as the file system sees it in place (a rename changes its ctime), so
    // that later starts read it again only when it changed.
    const platform::FileFacts placed = platform::fileFacts(files.archive);
    if (placed.size == size)
        platform::writeFileAtomically(
            files.record,
            record + seenLine(files.archive, {placed.size, placed.modified, placed.identity, placed.changed, hash}) +
                archiveLine(size, hash));
    platform::removeFile(files.pending);
    platform::removeFile(files.classList);
    return true;
}

// The files of a planned archive, named as when it was planned.
ArchiveFiles filesOf(const StartupArchivePlan& archive) {
    const std::wstring base = archive.archive.substr(0, archive.archive.size() - 4);
    return ArchiveFiles(archive.folder, base.substr(base.find_last_of(sep) + 1));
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

// A start that uses the archive: its log, where the JVM's archive messages go, is made
// private before the JVM appends to it. Without that log, no archive either.
ArchiveOptions usedArchive(const StartupArchivePlan& archive, const LaunchPlan& plan) {
    const ArchiveFiles files = filesOf(archive);
    if (!platform::makePrivateFile(files.log)) {
        record(plan, L"not used: its log cannot be made: " + files.log);
        return {};
    }
    // Its use is what keeps it: the least recently used archives are removed first.
    platform::touchFile(files.record);
    return {archive.frontOptions, archive.options};
}

std::wstring javaProgram(const LaunchPlan& plan) {
    return javaHomeOf(*plan.jvm, plan.library) + sep + L"bin" + sep + L"java" + platform::executableSuffix;
}

}  // namespace

ArchiveOptions settleStartupArchive(const LaunchPlan& plan) {
    using State = StartupArchivePlan::State;
    const StartupArchivePlan& planned = plan.startupArchive;
    if (planned.state == State::off) return {};
    record(plan, describeStartupArchive(planned));
    if (planned.state == State::disabled) return {};
    if (planned.state == State::valid) {
        // Before its log is made: a log not written for a day is removed.
        cleanStartupArchiveCache(planned, false);
        return usedArchive(planned, plan);
    }
    if (!platform::makeFolders(planned.folder)) {
        record(plan, L"not made: the cache folder cannot be made: " + planned.folder);
        return {};
    }
    if (!passesToTheVm(planned.folder)) {
        record(plan, L"not made: the cache folder's path cannot be given to the JVM: " + planned.folder);
        return {};
    }
    // One start at a time makes or changes it; the others run without, as before.
    const ArchiveFiles files = filesOf(planned);
    platform::FileLock lock(files.lock);
    if (!lock.held()) {
        const std::wstring problem = platform::untrustedFileProblem(files.lock);
        if (!problem.empty()) {
            // Removed (a link itself, never what it names), for the next start to make anew.
            platform::removeFile(files.lock);
            record(plan, L"not made: " + problem);
            return {};
        }
        record(plan, platform::fileFacts(files.lock).isFile
                         ? L"not made now: another start holds " + files.lock
                         : L"not made: the cache folder is not writable: " + planned.folder);
        return {};
    }
    // This archive's files are left to this start, which holds their lock.
    cleanStartupArchiveCache(planned, false);
    // Under the lock, what is there now: another start may have finished meanwhile.
    const StartupArchivePlan now = planStartupArchive(true, plan, planned.folder.substr(planned.folder.find_last_of(sep) + 1));
    switch (now.state) {
        case State::valid:
            return usedArchive(now, plan);
        case State::made:
            if (checkIn(now, files)) {
                record(plan, L"put in place: " + files.archive);
                // The cache has one more archive: the least recently used go now.
                cleanStartupArchiveCache(planned, true);
                return usedArchive(now, plan);
            }
            removeArchiveFiles(files);
            record(plan, L"not put in place: it could not be checked or moved");
            return {};
        case State::listed: {
            // The user does not wait: a background java makes it, holding the lock until it
            // ends; this start lets go of it at once.
            if (!platform::writeFileAtomically(files.pending, now.key + "started\n")) return {};
            platform::removeFile(files.temporary);
            const bool started = platform::startDetached(
                javaProgram(plan), dumpArguments(now.kind, files.classList, files.temporary, plan.options), files.log,
                lock);
            record(plan, started ? L"being made in the background, logged in " + files.log
                                 : L"not made: " + javaProgram(plan) + L" could not be started");
            return {};
        }
        case State::none:
        case State::stale: {
            // A start that began making it and did not finish counts against it.
            if (readSmallFile(files.pending).compare(0, now.key.size(), now.key) == 0)
                platform::writeFileAtomically(files.failed,
                                              std::to_string(failureCount(files) + 1) + failedVersionLine);
            removeArchiveFiles(files);
            // The list made private before the JVM writes it: it keeps the file's mode.
            if (!platform::writeFileAtomically(files.pending, now.key) ||
                !platform::makePrivateFile(files.classList)) {
                record(plan, L"not made: the cache folder is not writable: " + planned.folder);
                return {};
            }
            // Held until the program's main class is loaded: the JVM lists the classes
            // of the start-up by then (it writes whole lines as it loads them).
            lock.keepUntilExit();
            return {{}, now.options};
        }
        case State::off:
        case State::disabled:
            break;
    }
    return {};
}
