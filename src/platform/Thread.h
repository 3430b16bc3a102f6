#pragma once
#include <cstddef>

namespace platform {

using ThreadBody = int (*)(void* context);
// A started thread, until it is joined; null when none could be made.
using ThreadHandle = void*;

// Starts body(context) on a new thread with a stack of stackSize bytes (0: the system's
// default for a new thread). Null when the thread cannot be made.
ThreadHandle startThread(std::size_t stackSize, ThreadBody body, void* context);

// Waits for the thread's end and gives body's result; the handle is released.
int joinThread(ThreadHandle thread);

}  // namespace platform
