#include "platform/CacheFiles.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Environment.h"
#include "platform/Text.h"
#include "platform/posix/PosixFiles.h"

extern char** environ;

namespace platform {

namespace {

// The lock kept until the process ends; a plain number, so that nothing runs at exit.
int g_keptLock = -1;

// The background program's CPU time: a dump that runs longer than this is stuck.
constexpr rlim_t backgroundCpuSeconds = 600;

// Why a cache entry with these facts is not the user's own and private; empty if it is.
std::wstring ownershipProblem(const std::wstring& path, const struct stat& info, const wchar_t* what) {
    if (info.st_uid != geteuid()) return what + path + L" belongs to another user";
    if (info.st_mode & (S_IWGRP | S_IWOTH)) return what + path + L" is writable by other users";
    return std::wstring();
}

}  // namespace

std::wstring userCacheFolder() {
    const std::wstring xdg = environmentVariable(L"XDG_CACHE_HOME");
    if (!xdg.empty() && xdg[0] == L'/') return xdg;
    const std::wstring home = environmentVariable(L"HOME");
    return home.empty() ? std::wstring() : home + L"/.cache";
}

FileFacts fileFacts(const std::wstring& path) {
    struct stat info {};
    FileFacts facts;
    if (stat(toNarrow(path).c_str(), &info) != 0) return facts;
    facts.isFolder = S_ISDIR(info.st_mode);
    if (!S_ISREG(info.st_mode)) return facts;
    facts.isFile = true;
    facts.size = static_cast<std::uint64_t>(info.st_size);
    facts.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    facts.identity = static_cast<std::uint64_t>(info.st_ino) ^ (static_cast<std::uint64_t>(info.st_dev) << 48);
    facts.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return facts;
}

bool makeFolders(const std::wstring& path) {
    const std::string narrow = toNarrow(path);
    for (std::size_t slash = narrow.find('/', 1);; slash = narrow.find('/', slash + 1)) {
        const std::string part = narrow.substr(0, slash);
        // mkdir's mode passes the umask: the folder made is then set to exactly 0700.
        if (!part.empty() && mkdir(part.c_str(), 0700) == 0) chmod(part.c_str(), 0700);
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    return stat(narrow.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::wstring cacheFolderProblem(const std::wstring& folder) {
    struct stat info {};
    const std::string narrow = toNarrow(folder);
    if (lstat(narrow.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) return L"the cache folder " + folder + L" is a link";
        if (!S_ISDIR(info.st_mode)) return L"the cache folder " + folder + L" is not a folder";
        const std::wstring problem = ownershipProblem(folder, info, L"the cache folder ");
        if (!problem.empty()) return problem;
    } else if (errno != ENOENT) {
        return L"the cache folder " + folder + L" cannot be read";
    }
    // Whoever may rename a folder above it may put another folder in its place.
    char* real = nullptr;
    std::string above = narrow.substr(0, narrow.find_last_of('/'));
    for (std::string probe = above; !probe.empty() && !(real = realpath(probe.c_str(), nullptr));)
        probe = probe.substr(0, probe.find_last_of('/'));
    if (!real) return std::wstring();
    above = real;
    std::free(real);
    for (;;) {
        if (stat(above.empty() ? "/" : above.c_str(), &info) != 0) break;
        const bool trustedOwner = info.st_uid == 0 || info.st_uid == geteuid();
        const bool othersMayRename = (info.st_mode & (S_IWGRP | S_IWOTH)) && !(info.st_mode & S_ISVTX);
        if (!trustedOwner || othersMayRename)
            return L"the folder " + fromUtf8(above.empty() ? "/" : above) +
                   L" above the cache folder may be changed by other users";
        if (above.empty()) break;
        above.resize(above.find_last_of('/'));
    }
    return std::wstring();
}

std::wstring untrustedFileProblem(const std::wstring& path) {
    struct stat info {};
    if (lstat(toNarrow(path).c_str(), &info) != 0) return errno == ENOENT ? std::wstring() : L"the file " + path + L" cannot be read";
    if (S_ISLNK(info.st_mode)) return L"the file " + path + L" is a link";
    if (!S_ISREG(info.st_mode)) return L"the file " + path + L" is not a regular file";
    return ownershipProblem(path, info, L"the file ");
}

bool replaceFile(const std::wstring& from, const std::wstring& to) {
    return rename(toNarrow(from).c_str(), toNarrow(to).c_str()) == 0;
}

bool removeFile(const std::wstring& path) {
    return unlink(toNarrow(path).c_str()) == 0 || errno == ENOENT;
}

bool makePrivateFile(const std::wstring& path) {
    const int fd = open(toNarrow(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return close(fd) == 0;
    return errno == EEXIST && untrustedFileProblem(path).empty();
}

bool writeFileAtomically(const std::wstring& path, const std::string& bytes) {
    const std::string target = toNarrow(path);
    // mkstemp: a fresh name, created with O_EXCL (so never through a link) and mode 0600.
    std::string temporary = target + ".new.XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = posix::writeAll(fd, bytes);
    const bool closed = close(fd) == 0;
    if (written && closed && rename(temporary.c_str(), target.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

FileLock::FileLock(const std::wstring& path) : m_handle(-1) {
    const std::string narrow = toNarrow(path);
    int fd = open(narrow.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == EEXIST) fd = open(narrow.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    struct stat info {}, named {};
    // Locked, it must still be the file at the path: one that a cleaning removed while
    // this process opened it is no lock at all.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !ownershipProblem(path, info, L"").empty() ||
        flock(fd, LOCK_EX | LOCK_NB) != 0 || lstat(narrow.c_str(), &named) != 0 || named.st_ino != info.st_ino ||
        named.st_dev != info.st_dev) {
        close(fd);
        return;
    }
    m_handle = fd;
}

FileLock::~FileLock() {
    if (m_handle >= 0) close(static_cast<int>(m_handle));
}

bool FileLock::held() const {
    return m_handle >= 0;
}

void FileLock::release() {
    if (m_handle >= 0) close(static_cast<int>(m_handle));
    m_handle = -1;
}

void FileLock::keepUntilExit() {
    if (m_handle < 0) return;
    g_keptLock = static_cast<int>(m_handle);
    m_handle = -1;
}

void releaseKeptLock() {
    if (g_keptLock >= 0) close(g_keptLock);
    g_keptLock = -1;
}

bool startDetached(const std::wstring& program, const std::vector<std::wstring>& arguments,
                   const std::wstring& logFile, const FileLock& lock) {
    std::vector<std::string> texts{toNarrow(program)};
    for (const std::wstring& argument : arguments) texts.push_back(toNarrow(argument));
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    // Everything is prepared here: between fork and exec only async-signal-safe calls.
    const std::string log = toNarrow(logFile);
    unlink(log.c_str());
    const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (output < 0 || input < 0) {
        if (output >= 0) close(output);
        if (input >= 0) close(input);
        return false;
    }
    static const char execFailed[] = "the program could not be started\n";
    sigset_t none;
    sigemptyset(&none);
    // Two forks: the program's parent is the intermediate process, which ends at once, so
    // the program is never this process's child (no zombie) and never shares its session.
    // Nothing waits for the program itself: on idle CPU time it may take long to start.
    const pid_t intermediate = fork();
    if (intermediate == 0) {
        setsid();
        const pid_t program = fork();
        if (program != 0) _exit(program > 0 ? 0 : 1);
        for (int signal : {SIGINT, SIGHUP, SIGTERM, SIGPIPE, SIGQUIT}) ::signal(signal, SIG_DFL);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Only the CPU time nobody else wants: the user's next start is not slowed.
        const struct sched_param idle{};
        sched_setscheduler(0, SCHED_IDLE, &idle);
        setpriority(PRIO_PROCESS, 0, 19);
        const struct rlimit cpu{backgroundCpuSeconds, backgroundCpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        dup2(input, 0);
        dup2(output, 1);
        dup2(output, 2);
        // The lock goes with the program: a copy without close-on-exec shares it.
        if (lock.held()) fcntl(static_cast<int>(lock.handle()), F_DUPFD, 3);
        execv(argv[0], argv.data());
        ssize_t ignored = write(2, execFailed, sizeof(execFailed) - 1);
        (void)ignored;
        _exit(127);
    }
    close(output);
    close(input);
    if (intermediate < 0) return false;
    int status = 0;
    while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
