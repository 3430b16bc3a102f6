// The three signals reach the installed handler as console-control events, each on a
// thread of its own. Windows delivers real console events only to a process with a
// console; the end-to-end suite covers them there.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

struct Received {
    std::uint32_t eventType;
    std::thread::id thread;
};

std::mutex receivedLock;
std::condition_variable receivedChanged;
std::vector<Received> received;

bool recordEvent(std::uint32_t eventType) {
    std::lock_guard<std::mutex> lock(receivedLock);
    received.push_back({eventType, std::this_thread::get_id()});
    receivedChanged.notify_all();
    return true;
}

// A generous limit only keeps a broken build from hanging the suite.
bool awaitEvents(std::size_t count) {
    std::unique_lock<std::mutex> lock(receivedLock);
    return receivedChanged.wait_for(lock, std::chrono::seconds(60), [&] { return received.size() >= count; });
}

struct Event {
    int signal;
    std::uint32_t eventType;
};
const Event events[] = {
    {SIGINT, platform::ctrlCEvent}, {SIGHUP, platform::ctrlCloseEvent}, {SIGTERM, platform::ctrlShutdownEvent}};

volatile sig_atomic_t earlierHandlerRan = 0;
void earlierHandler(int) {
    earlierHandlerRan = 1;
}

TEST(ConsoleEvents, EachSignalReachesTheHandlerAsItsEventOnAThreadOfItsOwn) {
    received.clear();
    ASSERT_TRUE(platform::addConsoleCtrlHandler(recordEvent));
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(kill(getpid(), events[i].signal), 0);
        ASSERT_TRUE(awaitEvents(i + 1)) << "signal " << events[i].signal << " never arrived";
        std::lock_guard<std::mutex> lock(receivedLock);
        EXPECT_EQ(received[i].eventType, events[i].eventType);
        EXPECT_NE(received[i].thread, std::this_thread::get_id());
    }
    platform::removeConsoleCtrlHandler();
}

TEST(ConsoleEvents, RemovalGivesTheSignalsBackTheirEarlierDispositions) {
    struct sigaction earlier = {};
    earlier.sa_handler = earlierHandler;
    sigemptyset(&earlier.sa_mask);
    struct sigaction saved[3];
    for (std::size_t i = 0; i < 3; ++i) sigaction(events[i].signal, &earlier, &saved[i]);

    ASSERT_TRUE(platform::addConsoleCtrlHandler(recordEvent));
    platform::removeConsoleCtrlHandler();
    platform::removeConsoleCtrlHandler();  // a second removal is harmless

    for (std::size_t i = 0; i < 3; ++i) {
        struct sigaction now = {};
        sigaction(events[i].signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, earlierHandler) << "signal " << events[i].signal;
    }
    earlierHandlerRan = 0;
    raise(SIGINT);
    EXPECT_EQ(earlierHandlerRan, 1);
    for (std::size_t i = 0; i < 3; ++i) sigaction(events[i].signal, &saved[i], nullptr);
}

}  // namespace
#endif
