#include "platform/Thread.h"

#include <windows.h>

namespace platform {

namespace {

struct Start {
    ThreadBody body;
    void* context;
};

// WINAPI: on i686 a thread's entry point is __stdcall.
DWORD WINAPI started(void* start) {
    const Start s = *static_cast<Start*>(start);
    delete static_cast<Start*>(start);
    return static_cast<DWORD>(s.body(s.context));
}

}  // namespace

ThreadHandle startThread(std::size_t stackSize, ThreadBody body, void* context) {
    auto* start = new Start{body, context};
    // The size reserves the stack rather than committing it, as java's threads do; 0
    // takes the executable's default.
    HANDLE thread = CreateThread(nullptr, stackSize, started, start, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) delete start;
    return thread;
}

int joinThread(ThreadHandle thread) {
    WaitForSingleObject(thread, INFINITE);
    DWORD result = 1;
    GetExitCodeThread(thread, &result);
    CloseHandle(thread);
    return static_cast<int>(result);
}

}  // namespace platform
