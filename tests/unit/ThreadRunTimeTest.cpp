// What the launcher's code asks of the C++ run-time on threads it did not make with the
// run-time (the VM calls its hooks on threads of its own): statics made once, each
// thread's exceptions its own, thread data released at the thread's end, locks. On
// Windows the launcher's own thread functions carry these, and the tests link them.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Thread.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr int threadCount = 8;

// Under the user-mode emulation that runs the 32-bit suite on machines without 32-bit
// support (its tool sets QEMU_RESERVED_VA), threads that run side by side hang the
// process: there the threads run one after another, which still shows all but the
// waiting.
bool sideBySide() {
    return std::getenv("QEMU_RESERVED_VA") == nullptr;
}

// Runs body(i) for i in 0..threadCount-1, each on a new thread, all at once where they
// can run side by side, and returns after their end.
template <typename Body>
void onThreads(Body body) {
    struct Call {
        Body* body;
        int index;
    };
    std::vector<Call> calls;
    for (int i = 0; i < threadCount; ++i) calls.push_back(Call{&body, i});
    std::vector<platform::ThreadHandle> threads;
    int notStarted = 0;
    for (Call& call : calls) {
        const platform::ThreadHandle thread = platform::startThread(
            0,
            [](void* context) {
                const Call& c = *static_cast<Call*>(context);
                (*c.body)(c.index);
                return 0;
            },
            &call);
        if (!thread)
            ++notStarted;
        else if (sideBySide())
            threads.push_back(thread);
        else
            platform::joinThread(thread);
    }
    for (platform::ThreadHandle thread : threads) platform::joinThread(thread);
    EXPECT_EQ(notStarted, 0);
}

// Holds a thread until all have come, so that they meet in the code under test.
class Gathering {
public:
    void arrive() {
        ++m_arrived;
        if (!sideBySide()) return;
        while (m_arrived.load() < threadCount) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    std::atomic<int> m_arrived{0};
};

// The threads gather just before they ask for the static; its maker takes a while, so
// that the others are waiting on it.
Gathering g_madeOnceGathering;
std::atomic<int> g_madeOnceCount{0};

struct MadeOnce {
    MadeOnce() {
        ++g_madeOnceCount;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    int value = 42;
};

const MadeOnce& madeOnce() {
    static const MadeOnce made;
    return made;
}

std::atomic<int> g_flakyAttempts{0};
Gathering g_flakyGathering;

struct FailsFirst {
    FailsFirst() {
        if (g_flakyAttempts++ > 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        throw std::runtime_error("first attempt");
    }
};

bool madeAfterAFailure() {
    try {
        static const FailsFirst made;
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// Reads std::uncaught_exceptions while its frame is unwound.
struct UnwindWitness {
    int* seen;
    ~UnwindWitness() { *seen = std::uncaught_exceptions(); }
};

std::atomic<int> g_keyDestroyed{0};
std::vector<int> g_keyValues(threadCount, 0);

void destroyKeyValue(void* value) {
    ++*static_cast<int*>(value);
    ++g_keyDestroyed;
}

}  // namespace

TEST(ThreadRunTime, AStaticIsMadeOnceWhileTheOtherThreadsWaitForIt) {
    std::vector<const MadeOnce*> seen(threadCount, nullptr);
    onThreads([&](int i) {
        g_madeOnceGathering.arrive();
        seen[i] = &madeOnce();
    });
    EXPECT_EQ(g_madeOnceCount.load(), 1);
    for (int i = 0; i < threadCount; ++i) {
        EXPECT_EQ(seen[i], &madeOnce()) << "thread " << i;
        EXPECT_EQ(seen[i]->value, 42) << "thread " << i;
    }
}

TEST(ThreadRunTime, AStaticWhoseMakingThrowsIsMadeByAWaitingThread) {
    std::atomic<int> failed{0};
    std::atomic<int> made{0};
    onThreads([&](int) {
        g_flakyGathering.arrive();
        ++(madeAfterAFailure() ? made : failed);
    });
    EXPECT_EQ(g_flakyAttempts.load(), 2);
    EXPECT_EQ(failed.load(), 1);
    EXPECT_EQ(made.load(), threadCount - 1);
}

TEST(ThreadRunTime, ExceptionsInFlightOnSeveralThreadsAreEachTheirOwn) {
    std::vector<int> wrong(threadCount, 0);
    onThreads([&](int i) {
        const std::string mine = "thread " + std::to_string(i);
        for (int round = 0; round < 200; ++round) {
            int unwinding = -1;
            try {
                const UnwindWitness witness{&unwinding};
                throw std::runtime_error(mine);
            } catch (const std::runtime_error&) {
                try {
                    throw round;  // a second one, caught while the first is held
                } catch (int) {
                }
                try {
                    throw;  // the one this thread holds, whatever the others throw
                } catch (const std::runtime_error& held) {
                    if (held.what() != mine) ++wrong[i];
                }
            }
            if (unwinding != 1 || std::uncaught_exceptions() != 0 || std::current_exception()) ++wrong[i];
        }
    });
    for (int i = 0; i < threadCount; ++i) EXPECT_EQ(wrong[i], 0) << "thread " << i;
}

TEST(ThreadRunTime, AThreadsDataIsReleasedAtItsEnd) {
    pthread_key_t key;
    ASSERT_EQ(pthread_key_create(&key, destroyKeyValue), 0);
    int mainValue = 0;
    ASSERT_EQ(pthread_setspecific(key, &mainValue), 0);
    std::vector<void*> foundAtStart(threadCount, &mainValue);
    onThreads([&](int i) {
        foundAtStart[i] = pthread_getspecific(key);
        if (i > 0) pthread_setspecific(key, &g_keyValues[i]);  // thread 0 leaves nothing
    });
    for (int i = 0; i < threadCount; ++i) {
        EXPECT_EQ(foundAtStart[i], nullptr) << "thread " << i;
        EXPECT_EQ(g_keyValues[i], i > 0 ? 1 : 0) << "thread " << i;
    }
    EXPECT_EQ(g_keyDestroyed.load(), threadCount - 1);
    EXPECT_EQ(pthread_getspecific(key), &mainValue);
    EXPECT_EQ(mainValue, 0);
#ifdef _WIN32
    // Thread data is read between a failing call and the reading of its error.
    SetLastError(ERROR_ACCESS_DENIED);
    pthread_getspecific(key);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
#endif
    EXPECT_EQ(pthread_key_delete(key), 0);
}

TEST(ThreadRunTime, LocksHoldAgainstTheOtherThreads) {
    std::mutex lock;
    std::recursive_mutex recursiveLock;
    int counted = 0;
    int recursivelyCounted = 0;
    onThreads([&](int) {
        for (int round = 0; round < 2000; ++round) {
            {
                const std::lock_guard<std::mutex> hold(lock);
                ++counted;
            }
            const std::lock_guard<std::recursive_mutex> outer(recursiveLock);
            const std::lock_guard<std::recursive_mutex> inner(recursiveLock);
            ++recursivelyCounted;
        }
    });
    EXPECT_EQ(counted, threadCount * 2000);
    EXPECT_EQ(recursivelyCounted, threadCount * 2000);
}

TEST(ThreadRunTime, ACallOnceThatThrowsIsCalledAgain) {
    std::once_flag once;
    int calls = 0;
    EXPECT_THROW(std::call_once(once, [&] {
        ++calls;
        throw std::runtime_error("not yet");
    }),
                 std::runtime_error);
    std::call_once(once, [&] { ++calls; });
    std::call_once(once, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
}
