#pragma once
// The start-up archive (tovir.startup.archive): class data that the JVM saves on one run
// and maps on the next ones, kept per user and per launch. Pure rules here: which kind
// of archive a JVM makes, the key that names an archive and the record that says what it
// was made from, the options, and what an archive's files mean.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// How the archive is made. Both list the classes one ordinary start loads
// (DumpLoadedClassList), then a background java dumps a static archive from the list.
// JDK 24 and later also link the classes ahead of time (AOTClassLinking); before 13, none.
enum class ArchiveKind { none, classData, linkedClasses };

ArchiveKind archiveKindFor(int featureVersion);

// A class-path element as the key sees it. A jar's content hash covers its central
// directory: every entry's name, sizes and CRC-32, so any change of a class changes it,
// at the cost of reading the directory rather than the whole jar.
struct JarFacts {
    std::wstring path;
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::uint64_t contentHash = 0;
};

// What an archive is made from. Two launches that agree on all of it may share it.
struct ArchiveKey {
    ArchiveKind kind = ArchiveKind::none;
    std::wstring jvmHome;
    std::uint64_t releaseHash = 0;  // the home's release file
    std::uint64_t librarySize = 0;  // the JVM library
    std::int64_t libraryModified = 0;
    std::vector<std::wstring> options;  // in order, without those that change on every run
    std::vector<JarFacts> jars;
};

// The options that name something of one run only (the command line, the process id):
// left out of the key, or no archive would ever be used twice.
bool changesEveryRun(const std::wstring& option);

// The key as the lines of a record file (UTF-8), to be compared as a whole.
std::string keyRecord(const ArchiveKey& key);

// The archive's file name without extension: a hash of the key without the jars' sizes,
// times and content, so that a changed jar finds the archive it makes stale.
std::wstring archiveBaseName(const ArchiveKey& key);

// The archive's own line of a record: its size and hash, written once it is complete.
std::string archiveLine(std::uint64_t size, std::uint64_t hash);

// A file as the file system describes it, and its hash when it was so: a record keeps
// one "seen" line per jar and for the archive, so that a later start hashes a file
// again only when the file system says it changed.
struct SeenFile {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::uint64_t identity = 0;
    std::int64_t changed = 0;
    std::uint64_t hash = 0;
};
std::string seenLine(const std::wstring& path, const SeenFile& seen);

// A record's "seen" lines, read once: the hash it holds for the file at path when the
// file had exactly these facts.
class SeenFiles {
public:
    explicit SeenFiles(const std::string& record);
    bool hashOf(const std::wstring& path, const SeenFile& facts, std::uint64_t& hash) const;

private:
    std::unordered_map<std::string, std::uint64_t> m_hashes;  // by the line with a zero hash
};

// Why a recorded archive may not be used with the current key and the archive file as
// it is now; empty when it may. `recorded` is the content of the archive's record file
// ("seen" lines aside).
std::wstring staleReason(const std::string& recorded, const std::string& currentKey, bool archiveExists,
                         std::uint64_t archiveSize, std::uint64_t archiveHash);

// The first four bytes of a complete static archive, which the JVM writes last.
bool isCompleteArchiveStart(std::uint32_t firstWord);

// The first option that already names class sharing or ahead-of-time work: the user's
// own choice, with which the launcher adds no archive option at all. Empty when none.
std::wstring sharingOption(const std::vector<std::wstring>& options);

// The options of a start that uses the archive: the JVM's archive messages go to the
// log in the cache, not on the program's output; `front` before the launch's options
// (so that the user's own -Xlog of these tags still prints), `back` after them.
struct ArchiveOptions {
    std::vector<std::wstring> front, back;
};
ArchiveOptions useOptions(ArchiveKind kind, const std::wstring& archive, const std::wstring& log);
// The option of the start that lists the classes it loads.
std::vector<std::wstring> listOptions(const std::wstring& classList);
// The background java's arguments: the launch's options that shape the archive (none
// that names this run, its arguments, an agent or an output of its own), then the dump's.
std::vector<std::wstring> dumpArguments(ArchiveKind kind, const std::wstring& classList,
                                        const std::wstring& temporary,
                                        const std::vector<std::wstring>& launchOptions);

// The archive as a launch plan holds it: its state, why, its files, and the options this
// start adds in that state (the ones that make it only if this start gets the lock).
struct StartupArchivePlan {
    enum class State {
        off,       // tovir.startup.archive=off
        disabled,  // on, but no archive can be had here: why says what stops it
        none,      // none yet: this start lists its classes
        valid,     // checked: this start uses it
        stale,     // there, but may not be used (why): deleted, and this start lists anew
        made,      // made in the background: checked and put in place by this start, then used
        listed,    // classes listed by an earlier start: this one has it made in the background
    };
    State state = State::off;
    std::wstring why;
    ArchiveKind kind = ArchiveKind::none;
    std::wstring folder;    // the application's cache folder
    std::wstring archive;   // where the checked archive lives
    std::string key;        // the key's record (keyRecord)
    std::string seenJars;   // the jars' "seen" lines, for the record
    std::vector<std::wstring> options;       // added after the launch's options
    std::vector<std::wstring> frontOptions;  // added before them
};
