#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/posix/PosixFiles.h"

extern char** environ;

namespace platform {

namespace {

// The helper's channels: fixed numbers, free in a process that has only its standard
// streams.
constexpr int requestChannel = 3;
constexpr int answerChannel = 4;
// Beyond any request or answer this system makes: a bound, not a size.
constexpr std::size_t largestMessage = 64 * 1024 * 1024;

int g_answerChannel = -1;  // a helper's, once its request is read

// The parent writes a secret of its own first on the request channel, and names it in
// the variable beside the channels: only a parent that made the channels can pass it, so
// a variable that happens to name some other descriptors starts no helper.
constexpr std::size_t secretSize = 32;

using Clock = std::chrono::steady_clock;

struct Descriptor {
    int fd = -1;
    ~Descriptor() { close(); }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// A pipe whose ends stay out of any program this process starts, numbered above the
// helper's channels so that placing them there moves nothing else.
bool makePipe(Descriptor& read, Descriptor& write) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    read.fd = fcntl(ends[0], F_DUPFD_CLOEXEC, 10);
    write.fd = fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
    ::close(ends[0]);
    ::close(ends[1]);
    return read.fd >= 0 && write.fd >= 0;
}

int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Writes the request and reads the answer until the helper closes its channel, both
// within the deadline. False when the deadline passed first.
bool exchange(Descriptor& requestChannelEnd, int answerFd, const std::string& request, std::string& answer,
              Clock::time_point deadline) {
    fcntl(requestChannelEnd.fd, F_SETFL, O_NONBLOCK);
    fcntl(answerFd, F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    char buffer[16384];
    for (;;) {
        // The helper reads the request to its end.
        if (written == request.size()) requestChannelEnd.close();
        const bool requestOpen = requestChannelEnd.fd >= 0;
        pollfd watched[2] = {{answerFd, POLLIN, 0}, {requestChannelEnd.fd, POLLOUT, 0}};
        const int left = millisecondsLeft(deadline);
        if (left == 0) return false;
        if (poll(watched, requestOpen ? 2 : 1, left) < 0 && errno != EINTR) return false;
        if (requestOpen && (watched[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t count = write(requestChannelEnd.fd, request.data() + written, request.size() - written);
            if (count > 0) written += static_cast<std::size_t>(count);
            if (count < 0 && errno != EAGAIN && errno != EINTR) written = request.size();  // the helper is gone
        }
        if (watched[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            const ssize_t count = read(answerFd, buffer, sizeof buffer);
            if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) return true;
            if (count > 0 && answer.size() < largestMessage) answer.append(buffer, static_cast<std::size_t>(count));
        }
    }
}

// Waits for the helper until the deadline; a helper still running then is killed.
bool ended(pid_t helper, Clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(helper, &status, WNOHANG);
        if (done == helper || (done < 0 && errno != EINTR)) return true;
        if (millisecondsLeft(deadline) == 0) {
            kill(helper, SIGKILL);
            while (waitpid(helper, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::vector<char*> environmentWith(const std::string& entry, const char* variable) {
    const std::string prefix = std::string(variable) + "=";
    std::vector<char*> environment;
    for (char** each = environ; each && *each; ++each)
        if (std::strncmp(*each, prefix.c_str(), prefix.size()) != 0) environment.push_back(*each);
    environment.push_back(const_cast<char*>(entry.c_str()));
    environment.push_back(nullptr);
    return environment;
}

// A new secret for each helper: random bytes as hex digits. Empty when the system gives none.
std::string newSecret() {
    unsigned char bytes[secretSize / 2];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return std::string();
    static const char digits[] = "0123456789abcdef";
    std::string secret;
    for (unsigned char byte : bytes) secret.append({digits[byte >> 4], digits[byte & 15]});
    return secret;
}

// True when the secret is already waiting first on the channel, as its parent wrote it
// before starting the helper; never waits.
bool secretComesFirst(int channel, const std::string& secret) {
    pollfd readable{channel, POLLIN, 0};
    if (poll(&readable, 1, 0) != 1 || !(readable.revents & POLLIN)) return false;
    char first[secretSize];
    return read(channel, first, secretSize) == static_cast<ssize_t>(secretSize) &&
           std::string(first, secretSize) == secret;
}

bool isPipe(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace

std::optional<std::string> askHelper(const char* variable, const std::string& request, unsigned timeoutMilliseconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    const std::string self = toNarrow(executablePath());
    Descriptor requestRead, requestWrite, answerRead, answerWrite, nowhere;
    if (self.empty() || !makePipe(requestRead, requestWrite) || !makePipe(answerRead, answerWrite)) return std::nullopt;
    nowhere.fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nowhere.fd < 0) return std::nullopt;
    // Written before the helper starts, so that it is there when the helper looks: it fits
    // in the pipe's buffer.
    const std::string secret = newSecret();
    if (secret.empty() || write(requestWrite.fd, secret.data(), secretSize) != static_cast<ssize_t>(secretSize))
        return std::nullopt;

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
    // dup2 to another number leaves the copy open across exec.
    for (int stream : {0, 1, 2}) posix_spawn_file_actions_adddup2(&actions, nowhere.fd, stream);
    posix_spawn_file_actions_adddup2(&actions, requestRead.fd, requestChannel);
    posix_spawn_file_actions_adddup2(&actions, answerWrite.fd, answerChannel);
    const std::string entry = std::string(variable) + "=" + std::to_string(requestChannel) + "," +
                              std::to_string(answerChannel) + "," + secret;
    std::vector<char*> environment = environmentWith(entry, variable);
    char* arguments[] = {const_cast<char*>(self.c_str()), nullptr};
    pid_t helper = -1;
    const int spawned = posix_spawn(&helper, self.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    requestRead.close();
    answerWrite.close();

    // A helper that ends before reading its request must not end this process by
    // SIGPIPE: the signal is held on this thread and a pending one taken back.
    sigset_t pipeSignal, earlier;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &earlier);
    std::string answer;
    const bool exchanged = exchange(requestWrite, answerRead.fd, request, answer, deadline);
    requestWrite.close();
    const timespec none{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &earlier, nullptr);
    const bool endedInTime = ended(helper, exchanged ? deadline : Clock::now());
    if (!exchanged || !endedInTime || answer.empty()) return std::nullopt;
    return answer;
}

std::optional<std::string> helperRequest(const char* variable) {
    const char* value = std::getenv(variable);
    const std::string channels = std::to_string(requestChannel) + "," + std::to_string(answerChannel) + ",";
    if (!value || std::strncmp(value, channels.c_str(), channels.size()) != 0) return std::nullopt;
    const std::string secret = value + channels.size();
    if (secret.size() != secretSize || secret.find_first_not_of("0123456789abcdef") != std::string::npos ||
        !isPipe(requestChannel) || !isPipe(answerChannel) || !secretComesFirst(requestChannel, secret))
        return std::nullopt;
    unsetenv(variable);
    fcntl(requestChannel, F_SETFD, FD_CLOEXEC);
    fcntl(answerChannel, F_SETFD, FD_CLOEXEC);
    std::string request;
    char buffer[16384];
    for (;;) {
        const ssize_t count = read(requestChannel, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0 || request.size() > largestMessage) break;
        request.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(requestChannel);
    g_answerChannel = answerChannel;
    return request;
}

bool answerHelper(const std::string& answer) {
    if (g_answerChannel < 0) return false;
    signal(SIGPIPE, SIG_IGN);  // a parent that stopped waiting is no reason to die
    const bool written = posix::writeAll(g_answerChannel, answer);
    ::close(g_answerChannel);
    g_answerChannel = -1;
    return written;
}

}  // namespace platform
