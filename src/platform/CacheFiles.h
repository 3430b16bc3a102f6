#pragma once
// The files of a per-user cache: where it lives, a lock that one process holds at a
// time, and whole files replaced at once, so that a reader never sees half a file.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The user's cache base folder: Linux $XDG_CACHE_HOME when absolute, else ~/.cache;
// Windows %LOCALAPPDATA%. Empty when there is none.
std::wstring userCacheFolder();

struct FileFacts {
    bool isFile = false;         // a regular file is there
    bool isFolder = false;       // a folder is there (and nothing else is set)
    std::uint64_t size = 0;
    std::int64_t modified = 0;   // the last write, in the OS's finest unit
    // Which file it is (Linux: the inode; Windows: the file index) and its last change of
    // content or metadata (Linux ctime, Windows ChangeTime), which no user tool sets back.
    std::uint64_t identity = 0;
    std::int64_t changed = 0;
};

FileFacts fileFacts(const std::wstring& path);

// Makes the folder and any missing parents, each the user's own and writable by nobody
// else (Linux 0700; Windows an owner-only DACL); true when it is there afterwards.
bool makeFolders(const std::wstring& path);

// Why the cache folder may hold files that someone other than this user put there;
// empty when it may be trusted (or is missing and may be made). It must be a folder, not
// a link, owned by this user and writable by nobody else (on Linux each folder above it
// too, unless it is root's or this user's, or sticky).
std::wstring cacheFolderProblem(const std::wstring& folder);

// Why a file that a later run relies on (a cache entry, the user's options file) may not
// be trusted: a link, not a regular file, another user's, or writable by others. Empty
// when it is missing or may be trusted.
std::wstring untrustedFileProblem(const std::wstring& path);

// Replaces `to` by `from` in one step (same folder): a reader opens the old file or the
// new one, never a mixture. False when it could not be done.
bool replaceFile(const std::wstring& from, const std::wstring& to);

bool removeFile(const std::wstring& path);

// Makes an empty file, the user's own and private, created exclusively (never through a
// link), for a program that writes into it; true also when a trusted one is there.
bool makePrivateFile(const std::wstring& path);

// Writes a new file, the user's own and private, under a fresh unguessable name beside
// it (created exclusively, never through a link) and puts it in place; false on any
// failure, and then nothing changed.
bool writeFileAtomically(const std::wstring& path, const std::string& bytes);

// An exclusive lock on a lock file, created when missing (never through a link; an
// existing one must pass untrustedFileProblem, and must still be at its path once
// locked, as a cleaning may remove it); without waiting, so a second
// taker learns at once that someone else holds it. The lock goes with its holder:
// released when this object goes, or, once kept, when the process ends, however it ends;
// a program started with startDetached holds it too, until it ends.
class FileLock {
public:
    FileLock() : m_handle(-1) {}  // none held
    explicit FileLock(const std::wstring& path);
    ~FileLock();
    FileLock(FileLock&& other) noexcept : m_handle(other.m_handle) { other.m_handle = -1; }
    FileLock& operator=(FileLock&& other) noexcept {
        std::swap(m_handle, other.m_handle);
        return *this;
    }
    bool held() const;
    // Holds it until the process ends.
    void keepUntilExit();
    // Lets go of it now.
    void release();
    // The handle a started program inherits.
    std::intptr_t handle() const { return m_handle; }

private:
    std::intptr_t m_handle;  // -1 when not held (INVALID_HANDLE_VALUE on Windows)
};

// Lets go of the lock a FileLock kept until the process ends, once what it guards is done.
void releaseKeptLock();

// Starts a program in the background at low priority and with a bounded CPU time, not
// as this process's child, detached from its console and terminal, standard input
// empty and its output in logFile, made afresh (created exclusively, never through a
// link). The program also holds `lock` until it ends, whatever this process does.
// False when it could not be set going; a program that then cannot run says so in the
// log (and, holding the lock no longer, leaves no archive behind).
bool startDetached(const std::wstring& program, const std::vector<std::wstring>& arguments,
                   const std::wstring& logFile, const FileLock& lock);

}  // namespace platform
