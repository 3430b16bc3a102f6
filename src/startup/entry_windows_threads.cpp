// Linked into the Windows launcher (and the unit tests, which check it): the few POSIX
// thread functions that the C++ run-time and the unwinder call (thread-safe statics,
// the exception buffers' locks, thread-local data, std::mutex), made of Windows' own
// locks. The POSIX thread library these replace is about 32 KB in the launcher. Defined
// here, none of its parts is linked; one that something comes to need again clashes
// with these definitions, so the link fails instead of growing.
#include <errno.h>
#include <pthread.h>
#include <windows.h>

namespace {

// A mutex or condition is one word: one of the static initialisers (or 0) until its
// first use makes the Windows object it then points to. Mutexes are critical sections,
// recursive as the run-time's recursive mutexes must be.
bool isMade(intptr_t word) {
    return static_cast<uintptr_t>(word) + 3 > 3;  // not 0, -1, -2 or -3
}

void unmake(CRITICAL_SECTION* section) {
    DeleteCriticalSection(section);
    HeapFree(GetProcessHeap(), 0, section);
}

void unmake(CONDITION_VARIABLE* condition) {
    HeapFree(GetProcessHeap(), 0, condition);
}

template <typename Object, void(WINAPI* initialise)(Object*)>
Object* made(intptr_t* word) {
    intptr_t current = __atomic_load_n(word, __ATOMIC_ACQUIRE);
    if (isMade(current)) return reinterpret_cast<Object*>(current);
    auto* object = static_cast<Object*>(HeapAlloc(GetProcessHeap(), 0, sizeof(Object)));
    if (!object) return nullptr;
    initialise(object);
    const auto mine = reinterpret_cast<intptr_t>(object);
    if (__atomic_compare_exchange_n(word, &current, mine, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) return object;
    // Another thread made it first: current is now its object.
    unmake(object);
    return reinterpret_cast<Object*>(current);
}

CRITICAL_SECTION* section(pthread_mutex_t* mutex) {
    return made<CRITICAL_SECTION, InitializeCriticalSection>(mutex);
}

CONDITION_VARIABLE* condition(pthread_cond_t* cond) {
    return made<CONDITION_VARIABLE, InitializeConditionVariable>(cond);
}

// Destructors of thread-specific data, run as each thread ends (the loader calls the
// executable's TLS callbacks for every thread, the VM's too).
struct KeyDestructor {
    DWORD index;
    void (*destructor)(void*);
};
constexpr int keyDestructorsMax = 16;
KeyDestructor g_keyDestructors[keyDestructorsMax];
SRWLOCK g_keyLock = SRWLOCK_INIT;

void NTAPI threadEnds(void*, DWORD reason, void*) {
    if (reason != DLL_THREAD_DETACH) return;
    AcquireSRWLockShared(&g_keyLock);
    KeyDestructor keys[keyDestructorsMax];
    for (int i = 0; i < keyDestructorsMax; ++i) keys[i] = g_keyDestructors[i];
    ReleaseSRWLockShared(&g_keyLock);
    // As POSIX has it: each value is cleared before its destructor runs, and the rounds
    // repeat while destructors leave values behind.
    for (int round = 0; round < 4; ++round) {
        bool ran = false;
        for (const KeyDestructor& key : keys) {
            if (!key.destructor) continue;
            void* value = TlsGetValue(key.index);
            if (!value) continue;
            TlsSetValue(key.index, nullptr);
            key.destructor(value);
            ran = true;
        }
        if (!ran) return;
    }
}

// Collected between the C run-time's .CRT$XLA and .CRT$XLZ into the TLS directory.
__attribute__((used, section(".CRT$XLT"))) const PIMAGE_TLS_CALLBACK g_threadEndsCallback = threadEnds;

SRWLOCK g_onceLock = SRWLOCK_INIT;
CONDITION_VARIABLE g_onceSettled = CONDITION_VARIABLE_INIT;
enum : long { onceNew = 0, onceRunning = 1, onceDone = 2 };

void settleOnce(pthread_once_t* once, long state) {
    AcquireSRWLockExclusive(&g_onceLock);
    __atomic_store_n(once, state, __ATOMIC_RELEASE);
    ReleaseSRWLockExclusive(&g_onceLock);
    WakeAllConditionVariable(&g_onceSettled);
}

}  // namespace

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t*) {
    *mutex = PTHREAD_MUTEX_INITIALIZER;
    return 0;
}

int pthread_mutex_destroy(pthread_mutex_t* mutex) {
    if (isMade(*mutex)) unmake(reinterpret_cast<CRITICAL_SECTION*>(*mutex));
    *mutex = PTHREAD_MUTEX_INITIALIZER;
    return 0;
}

int pthread_mutex_lock(pthread_mutex_t* mutex) {
    CRITICAL_SECTION* object = section(mutex);
    if (!object) return ENOMEM;
    EnterCriticalSection(object);
    return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex) {
    const intptr_t held = __atomic_load_n(mutex, __ATOMIC_ACQUIRE);
    if (!isMade(held)) return EPERM;  // never locked
    LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(held));
    return 0;
}

int pthread_cond_destroy(pthread_cond_t* cond) {
    if (isMade(*cond)) unmake(reinterpret_cast<CONDITION_VARIABLE*>(*cond));
    *cond = PTHREAD_COND_INITIALIZER;
    return 0;
}

int pthread_cond_wait(pthread_cond_t* cond, pthread_mutex_t* mutex) {
    CONDITION_VARIABLE* object = condition(cond);
    if (!object) return ENOMEM;
    const intptr_t held = __atomic_load_n(mutex, __ATOMIC_ACQUIRE);
    if (!isMade(held)) return EPERM;  // never locked
    return SleepConditionVariableCS(object, reinterpret_cast<CRITICAL_SECTION*>(held), INFINITE) ? 0 : EINVAL;
}

int pthread_cond_signal(pthread_cond_t* cond) {
    CONDITION_VARIABLE* object = condition(cond);
    if (!object) return ENOMEM;
    WakeConditionVariable(object);
    return 0;
}

int pthread_cond_broadcast(pthread_cond_t* cond) {
    CONDITION_VARIABLE* object = condition(cond);
    if (!object) return ENOMEM;
    WakeAllConditionVariable(object);
    return 0;
}

// Other threads wait while the routine runs; a routine that throws leaves the once
// unrun, as std::call_once promises.
int pthread_once(pthread_once_t* once, void (*routine)()) {
    if (__atomic_load_n(once, __ATOMIC_ACQUIRE) == onceDone) return 0;
    AcquireSRWLockExclusive(&g_onceLock);
    while (__atomic_load_n(once, __ATOMIC_RELAXED) == onceRunning)
        SleepConditionVariableSRW(&g_onceSettled, &g_onceLock, INFINITE, 0);
    const bool mine = __atomic_load_n(once, __ATOMIC_RELAXED) == onceNew;
    if (mine) __atomic_store_n(once, onceRunning, __ATOMIC_RELAXED);
    ReleaseSRWLockExclusive(&g_onceLock);
    if (!mine) return 0;
    try {
        routine();
    } catch (...) {
        settleOnce(once, onceNew);
        throw;
    }
    settleOnce(once, onceDone);
    return 0;
}

int pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
    const DWORD index = TlsAlloc();
    if (index == TLS_OUT_OF_INDEXES) return EAGAIN;
    if (destructor) {
        AcquireSRWLockExclusive(&g_keyLock);
        KeyDestructor* unused = nullptr;
        for (KeyDestructor& entry : g_keyDestructors)
            if (!entry.destructor && !unused) unused = &entry;
        if (unused) *unused = KeyDestructor{index, destructor};
        ReleaseSRWLockExclusive(&g_keyLock);
        if (!unused) {
            TlsFree(index);
            return EAGAIN;
        }
    }
    *key = index;
    return 0;
}

int pthread_key_delete(pthread_key_t key) {
    AcquireSRWLockExclusive(&g_keyLock);
    for (KeyDestructor& entry : g_keyDestructors)
        if (entry.destructor && entry.index == key) entry = KeyDestructor{};
    ReleaseSRWLockExclusive(&g_keyLock);
    return TlsFree(key) ? 0 : EINVAL;
}

// Thread-local data is read in the middle of code that reports the last Windows error
// (an exception's globals, say), and TlsGetValue clears it.
void* pthread_getspecific(pthread_key_t key) {
    const DWORD error = GetLastError();
    void* value = TlsGetValue(key);
    SetLastError(error);
    return value;
}

int pthread_setspecific(pthread_key_t key, const void* value) {
    return TlsSetValue(key, const_cast<void*>(value)) ? 0 : EINVAL;
}

// Only compared with other threads' identities (std::thread::id): the Windows thread
// identifier is unique while the thread lives, and never 0.
pthread_t pthread_self() {
    return GetCurrentThreadId();
}

// std::this_thread::sleep_for. Windows' sleep has no early wake to report.
int nanosleep(const timespec* request, timespec* remain) {
    if (request->tv_sec < 0 || request->tv_nsec < 0 || request->tv_nsec >= 1000000000) {
        errno = EINVAL;
        return -1;
    }
    unsigned long long milliseconds = request->tv_sec * 1000ULL + (request->tv_nsec + 999999) / 1000000;
    while (milliseconds > 0) {
        const DWORD step = milliseconds < INFINITE ? static_cast<DWORD>(milliseconds) : INFINITE - 1;
        Sleep(step);
        milliseconds -= step;
    }
    if (remain) *remain = timespec{};
    return 0;
}
