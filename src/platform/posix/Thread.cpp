#include "platform/Thread.h"

#include <pthread.h>

#include <cstdint>

namespace platform {

namespace {

struct Start {
    ThreadBody body;
    void* context;
};

void* started(void* start) {
    const Start s = *static_cast<Start*>(start);
    delete static_cast<Start*>(start);
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(s.body(s.context)));
}

}  // namespace

ThreadHandle startThread(std::size_t stackSize, ThreadBody body, void* context) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return nullptr;
    // A size below the system's minimum is refused: the default stands then.
    if (stackSize > 0) pthread_attr_setstacksize(&attributes, stackSize);
    // As java: the VM puts its own guard pages on the stacks of Java threads.
    pthread_attr_setguardsize(&attributes, 0);
    auto* start = new Start{body, context};
    auto* thread = new pthread_t;
    const bool made = pthread_create(thread, &attributes, started, start) == 0;
    pthread_attr_destroy(&attributes);
    if (made) return thread;
    delete start;
    delete thread;
    return nullptr;
}

int joinThread(ThreadHandle thread) {
    auto* handle = static_cast<pthread_t*>(thread);
    void* result = nullptr;
    pthread_join(*handle, &result);
    delete handle;
    return static_cast<int>(reinterpret_cast<std::intptr_t>(result));
}

}  // namespace platform
