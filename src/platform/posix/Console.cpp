#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/Console.h"

namespace platform {

namespace {

struct CaughtSignal {
    int number;
    std::uint32_t eventType;
};
constexpr CaughtSignal caughtSignals[] = {
    {SIGINT, ctrlCEvent},
    {SIGHUP, ctrlCloseEvent},
    {SIGTERM, ctrlShutdownEvent},
};
constexpr std::size_t caughtCount = sizeof caughtSignals / sizeof caughtSignals[0];

// Event types fit a byte; this value is none of them.
constexpr unsigned char stopDispatching = 0xFF;

// Everything here is trivial to destroy: a System.exit ends the process while the
// dispatcher and event threads may still use it. Null handler = removed: an event
// thread that starts after the removal does nothing.
std::atomic<ConsoleCtrlHandler> installedHandler{nullptr};
// The signal handler writes event bytes to [1]; the dispatcher reads them from [0]. A
// socket, not a pipe: the handler sends without blocking while the stop byte may block.
int postSockets[2] = {-1, -1};
std::atomic<int> postSocket{-1};
struct sigaction previousActions[caughtCount];
pthread_t dispatcher;
bool installed = false;

// Async-signal-safe: it only posts. A full socket drops the event rather than stall the
// interrupted thread.
void postSignal(int number) {
    int savedErrno = errno;
    for (const CaughtSignal& caught : caughtSignals) {
        if (caught.number != number) continue;
        auto event = static_cast<unsigned char>(caught.eventType);
        send(postSocket.load(std::memory_order_relaxed), &event, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    errno = savedErrno;
}

// An event the handler did not take gets the action it would have had without the
// handler: the disposition from before (the JVM's own, with its shutdown hooks and
// status 128 + signal) is put back and the signal sent again.
void deliverByDefault(std::uint32_t eventType) {
    for (std::size_t i = 0; i < caughtCount; ++i) {
        if (caughtSignals[i].eventType != eventType) continue;
        sigaction(caughtSignals[i].number, &previousActions[i], nullptr);
        kill(getpid(), caughtSignals[i].number);
    }
}

void* runEvent(void* argument) {
    auto eventType = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(argument));
    ConsoleCtrlHandler handler = installedHandler.load();
    if (handler && !handler(eventType)) deliverByDefault(eventType);
    return nullptr;
}

void startEventThread(unsigned char event) {
    void* argument = reinterpret_cast<void*>(static_cast<std::uintptr_t>(event));
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    // Without a thread to spare the event is still handled, here.
    if (pthread_create(&thread, &attributes, runEvent, argument) != 0) runEvent(argument);
    pthread_attr_destroy(&attributes);
}

// An ordinary thread, never attached to the VM: it only turns posted bytes into event
// threads, so the signal handler itself stays async-signal-safe.
void* dispatch(void*) {
    for (;;) {
        unsigned char event = stopDispatching;
        ssize_t received = recv(postSockets[0], &event, 1, 0);
        if (received < 0 && errno == EINTR) continue;
        if (received <= 0 || event == stopDispatching) return nullptr;
        startEventThread(event);
    }
}

void catchSignals() {
    struct sigaction action = {};
    action.sa_handler = postSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < caughtCount; ++i) sigaction(caughtSignals[i].number, &action, &previousActions[i]);
}

}  // namespace

bool addConsoleCtrlHandler(ConsoleCtrlHandler handler) {
    installedHandler.store(handler);
    if (installed) return true;
    // The sockets are kept for the rest of the process: a signal handler still running
    // on another thread must never write to a closed, perhaps reused, descriptor.
    if (postSockets[0] < 0) {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, postSockets) != 0) return false;
        postSocket.store(postSockets[1]);
    }
    if (pthread_create(&dispatcher, nullptr, dispatch, nullptr) != 0) return false;
    // After the VM exists, so these take over from the JVM's own handlers.
    catchSignals();
    installed = true;
    return true;
}

void removeConsoleCtrlHandler() {
    installedHandler.store(nullptr);
    if (!installed) return;
    for (std::size_t i = 0; i < caughtCount; ++i) sigaction(caughtSignals[i].number, &previousActions[i], nullptr);
    const unsigned char stop = stopDispatching;
    send(postSockets[1], &stop, 1, MSG_NOSIGNAL);
    pthread_join(dispatcher, nullptr);
    installed = false;
}

}  // namespace platform
