/* A test double of the JVM library. JNI_CreateJavaVM hands out a JavaVM and a JNIEnv
   whose function tables record every call in the transcript (Transcript.h). Every slot
   that the launcher has no business calling aborts loudly with the slot's number. As a
   real VM, it refuses an option of the java command ("Unrecognized option: -cp lib").
   TOVIR_STUB_FAIL names the one step that goes wrong:
     create, create-exception, find-class-exception, class-missing,
     method-exception, method-missing, array, arguments-exception, main-exception;
   and, as a VM that prints through the "vfprintf" hook and ends the process itself:
     create-reason  prints a reason, then JNI_CreateJavaVM fails;
     create-exit    ends the process during creation with TOVIR_STUB_EXIT_STATUS (1
                    without it) from a thread of its own, the "exit" hook first, as
                    HotSpot's VM thread does when Java code asks to end while the VM
                    starts: its handler of SIGINT (130) or SIGTERM (143), or System.exit
                    in a system class loader; the creating thread waits meanwhile;
     create-abort   prints a reason, then calls the "abort" hook during creation and
                    the C exit with 1, on the creating thread, as HotSpot ends when it
                    cannot start (os::abort: on Windows the C run-time's exit, whose
                    exit handlers run; HotSpot on Linux calls _exit instead);
     create-probe-hangs  fails as create-reason without invocation hooks, and never
                    returns with them, as a probe that takes too long;
     create-long-reason  the same with a reason of about 100 KB over many lines, the
                    first "Stub reason line 00001 ...", the last "Stub reason ends";
     main-exit      main prints a line, then calls the "exit" hook with 7, as
                    System.exit(7) does.
   A hook that returns is followed by the end a VM would make itself. With
   TOVIR_STUB_MAIN_PRINTS set, main prints a line to standard output and one to standard
   error, as a Java program's System.out and System.err do.
   JNI_GetDefaultJavaVMInitArgs answers a JNI 1.1 request with a javaStackSize of
   TOVIR_STUB_DEFAULT_STACK_KB kilobytes (0 without it, as HotSpot on Windows). With
   TOVIR_STUB_RECORD_STACK set, JNI_CreateJavaVM records the size of the stack of the
   thread that calls it. TOVIR_STUB_CREATE_DELAY_MS=n makes JNI_CreateJavaVM take n
   milliseconds longer, as a slow VM's start does. */
#ifndef _WIN32
#define _GNU_SOURCE /* pthread_getattr_np */
#endif
#define _JNI_IMPLEMENTATION_
#include <jni.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ConsoleStub.h"
#include "Transcript.h"
#include "UnexpectedSlots.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <time.h>
#include <unistd.h>
#endif
#if defined(_WIN32) && !defined(STUBJVM_NO_HELPER)
/* Lives only in the fake runtime's bin folder, as Java 8's C runtime does. */
__declspec(dllimport) int stubHelperPresent(void);
#endif

typedef struct StubObject {
    char name[256];        /* class name, for classes */
    unsigned short* units; /* UTF-16, for strings */
    jsize length;          /* code units of a string, elements of an array */
    struct StubObject** elements;
    struct StubObject* next; /* every object, so DestroyJavaVM frees them as a VM would */
} StubObject;

static struct JNINativeInterface_ envTable;
static struct JNIInvokeInterface_ vmTable;
static JNIEnv theEnv = &envTable;
static JavaVM theVM = &vmTable;
static int pending;
static int destroyed;
static StubObject throwable;
static StubObject* objects;

/* The invocation hooks that the caller gave as options, if any. */
typedef jint(JNICALL* PrintHook)(FILE* stream, const char* format, va_list arguments);
typedef void(JNICALL* ExitHook)(jint code);
typedef void(JNICALL* AbortHook)(void);
static PrintHook printHook;
static ExitHook exitHook;
static AbortHook abortHook;

static int failing(const char* step) {
    const char* fail = getenv("TOVIR_STUB_FAIL");
    return fail && strcmp(fail, step) == 0;
}

/* As a VM prints: through the caller's hook when it gave one. */
static void vmPrint(FILE* stream, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    if (printHook)
        printHook(stream, format, arguments);
    else
        vfprintf(stream, format, arguments);
    va_end(arguments);
}

/* As a VM ends the process: the exit hook first, and the end itself if the hook returns. */
static void vmExit(jint code) {
    char line[64];
    snprintf(line, sizeof line, "exit hook %ld", (long)code);
    transcriptLine(line);
    if (exitHook) exitHook(code);
    transcriptLine("exit hook returned");
    fflush(stdout);
    exit((int)code);
}

static void vmAbort(void) {
    transcriptLine("abort hook");
    if (abortHook) abortHook();
    transcriptLine("abort hook returned");
    fflush(stdout);
    exit(1);
}

static void waitForever(void) {
    for (;;) {
#ifdef _WIN32
        Sleep(1000);
#else
        sleep(1);
#endif
    }
}

static void delayCreation(void) {
    const char* delay = getenv("TOVIR_STUB_CREATE_DELAY_MS");
    const long milliseconds = delay ? strtol(delay, NULL, 10) : 0;
    if (milliseconds <= 0) return;
#ifdef _WIN32
    Sleep((DWORD)milliseconds);
#else
    struct timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    nanosleep(&pause, NULL);
#endif
}

static jint exitStatus(void) {
    const char* status = getenv("TOVIR_STUB_EXIT_STATUS");
    return status && *status ? (jint)strtol(status, NULL, 10) : 1;
}

/* An end that Java code asked for, made by another thread than the creating one. */
#ifdef _WIN32
static DWORD WINAPI endingThread(LPVOID unused) {
    (void)unused;
    vmExit(exitStatus());
    return 0;
}
static void endFromAnotherThread(void) {
    HANDLE ending = CreateThread(NULL, 0, endingThread, NULL, 0, NULL);
    if (!ending) abort();
    /* Blocked in a wait, as a VM's creating thread is meanwhile. (A thread in Sleep is
       ended by a signal when the process ends, which a 32-bit process emulated by
       qemu-i386 does not survive.) */
    WaitForSingleObject(ending, INFINITE);
    waitForever();
}
#else
static void* endingThread(void* unused) {
    (void)unused;
    vmExit(exitStatus());
    return NULL;
}
static void endFromAnotherThread(void) {
    pthread_t thread;
    if (pthread_create(&thread, NULL, endingThread, NULL) != 0) abort();
    waitForever();
}
#endif

/* The hooks among the first count options. */
static void readHooks(const JavaVMInitArgs* args, jint count) {
    printHook = NULL;
    exitHook = NULL;
    abortHook = NULL;
    for (jint i = 0; i < count; ++i) {
        const char* name = args->options[i].optionString;
        void* hook = args->options[i].extraInfo;
        if (strcmp(name, "vfprintf") == 0) printHook = (PrintHook)hook;
        if (strcmp(name, "exit") == 0) exitHook = (ExitHook)hook;
        if (strcmp(name, "abort") == 0) abortHook = (AbortHook)hook;
    }
}

/* The first option of the java command, which a VM does not know ("-cp lib", "-jar=a.jar",
   "-splash:logo.png"); -1 for none. */
static jint javaCommandOption(const JavaVMInitArgs* args) {
    static const char* const names[] = {"-cp", "-classpath", "--class-path", "-jar", "-splash"};
    for (jint i = 0; i < args->nOptions; ++i) {
        const char* option = args->options[i].optionString;
        for (size_t k = 0; k < sizeof names / sizeof names[0]; ++k) {
            const size_t length = strlen(names[k]);
            /* strchr finds the terminating null too: the name alone counts. */
            if (strncmp(option, names[k], length) == 0 && strchr(" \t=:", option[length])) return i;
        }
    }
    return -1;
}

/* A reason printed in pieces, with a format, over two lines, as HotSpot prints one. */
static void printInitialisationError(void) {
    vmPrint(stdout, "%s\n", "Error occurred during initialization of VM");
    vmPrint(stdout, "Stub heap of %d%s", 512, "k is too small");
    vmPrint(stdout, "\n");
}

static void printLongReason(void) {
    vmPrint(stdout, "%s\n", "Error occurred during initialization of VM");
    for (int line = 1; line <= 1000; ++line)
        vmPrint(stdout, "Stub reason line %05d %s\n", line,
                "of a reason long enough that a thousand of its lines fill about a hundred kilobytes");
    vmPrint(stdout, "%s\n", "Stub reason ends");
}

static StubObject* newObject(void) {
    StubObject* object = calloc(1, sizeof(StubObject));
    if (!object) abort();
    object->next = objects;
    objects = object;
    return object;
}

static void freeObjects(void) {
    while (objects) {
        StubObject* next = objects->next;
        free(objects->units);
        free(objects->elements);
        free(objects);
        objects = next;
    }
}

static void raise(const char* where) {
    char line[300];
    snprintf(line, sizeof line, "raise %s", where);
    transcriptLine(line);
    pending = 1;
}

static jthrowable JNICALL ExceptionOccurred(JNIEnv* env) {
    (void)env;
    transcriptLine(pending ? "ExceptionOccurred yes" : "ExceptionOccurred no");
    return pending ? (jthrowable)&throwable : NULL;
}

static void JNICALL ExceptionDescribe(JNIEnv* env) {
    (void)env;
    transcriptLine("ExceptionDescribe");
    fputs("stubjvm: java.lang.RuntimeException: injected failure\n\tat Stub.main(Stub.java)\n", stderr);
    fflush(stderr);
    pending = 0;
}

static jclass JNICALL FindClass(JNIEnv* env, const char* name) {
    (void)env;
    transcriptBytes("FindClass", name);
    int isString = strcmp(name, "java/lang/String") == 0;
    if (!isString && failing("find-class-exception")) {
        raise("FindClass");
        return NULL;
    }
    if (!isString && failing("class-missing")) return NULL;
    /* The main class's static initialiser: one that never ends, one that ends the
       process as Java code asks (System.exit, made by the VM's own thread). */
    if (!isString && failing("class-init-hangs")) waitForever();
    if (!isString && failing("class-init-exit")) endFromAnotherThread();
    StubObject* object = newObject();
    snprintf(object->name, sizeof object->name, "%s", name);
    return (jclass)object;
}

static jmethodID JNICALL GetStaticMethodID(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    (void)env;
    char line[600];
    snprintf(line, sizeof line, "%s.%s%s", ((StubObject*)cls)->name, name, signature);
    transcriptBytes("GetStaticMethodID", line);
    if (failing("method-exception")) {
        raise("GetStaticMethodID");
        return NULL;
    }
    if (failing("method-missing")) return NULL;
    return (jmethodID)cls;
}

static jstring JNICALL NewStringUTF(JNIEnv* env, const char* text) {
    (void)env;
    transcriptBytes("NewStringUTF", text);
    return (jstring)newObject();
}

static jstring JNICALL NewString(JNIEnv* env, const jchar* units, jsize length) {
    (void)env;
    transcriptUnits("NewString", length, units, (size_t)length);
    StubObject* object = newObject();
    object->units = malloc(sizeof(unsigned short) * (size_t)(length + 1));
    if (!object->units) abort();
    memcpy(object->units, units, sizeof(unsigned short) * (size_t)length);
    object->length = length;
    if (failing("arguments-exception")) raise("NewString");
    return (jstring)object;
}

static jobjectArray JNICALL NewObjectArray(JNIEnv* env, jsize length, jclass elementClass, jobject initial) {
    (void)env;
    (void)initial;
    char line[300];
    snprintf(line, sizeof line, "NewObjectArray %ld %s", (long)length, ((StubObject*)elementClass)->name);
    transcriptLine(line);
    if (failing("array")) return NULL;
    StubObject* array = newObject();
    array->length = length;
    array->elements = calloc((size_t)length + 1, sizeof(StubObject*));
    if (!array->elements) abort();
    return (jobjectArray)array;
}

static void JNICALL SetObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index, jobject value) {
    (void)env;
    StubObject* element = (StubObject*)value;
    transcriptUnits("SetObjectArrayElement", index, element->units, (size_t)element->length);
    StubObject* target = (StubObject*)array;
    if (index < 0 || index >= target->length) {
        fputs("stubjvm: array index out of bounds\n", stderr);
        abort();
    }
    target->elements[index] = element;
}

/* C++ callers reach the V form through the JNIEnv wrapper; C callers the variadic one. */
static void JNICALL CallStaticVoidMethodV(JNIEnv* env, jclass cls, jmethodID method, va_list rest) {
    (void)env;
    (void)method;
    StubObject* array = (StubObject*)va_arg(rest, jobject);
    char line[400];
    snprintf(line, sizeof line, "CallStaticVoidMethod %s %ld", ((StubObject*)cls)->name, (long)array->length);
    transcriptLine(line);
    if (failing("main-exception")) raise("main");
    if (getenv("TOVIR_STUB_MAIN_PRINTS")) {
        printf("stub main: %ld arguments\n", (long)array->length);
        fflush(stdout);
        fputs("stub main: on standard error\n", stderr);
        fflush(stderr);
    }
    if (failing("main-exit")) {
        vmPrint(stderr, "stub main says %s\n", "goodbye");
        vmExit(7);
    }
}

static void JNICALL CallStaticVoidMethod(JNIEnv* env, jclass cls, jmethodID method, ...) {
    va_list rest;
    va_start(rest, method);
    CallStaticVoidMethodV(env, cls, method, rest);
    va_end(rest);
}

static jint JNICALL DestroyJavaVM(JavaVM* vm) {
    (void)vm;
    transcriptLine("DestroyJavaVM");
    destroyed = 1;
    freeObjects();
    return JNI_OK;
}

static jboolean JNICALL ExceptionCheck(JNIEnv* env) {
    (void)env;
    return pending ? JNI_TRUE : JNI_FALSE;
}

static void JNICALL DeleteLocalRef(JNIEnv* env, jobject object) {
    (void)env;
    (void)object;
    transcriptLine("DeleteLocalRef");
}

/* System.getProperty and the like: the stub has no properties. */
static jobject JNICALL CallStaticObjectMethodV(JNIEnv* env, jclass cls, jmethodID method, va_list rest) {
    (void)env;
    (void)method;
    (void)rest;
    char line[300];
    snprintf(line, sizeof line, "CallStaticObjectMethod %s", ((StubObject*)cls)->name);
    transcriptLine(line);
    return NULL;
}

static jobject JNICALL CallStaticObjectMethod(JNIEnv* env, jclass cls, jmethodID method, ...) {
    va_list rest;
    va_start(rest, method);
    jobject result = CallStaticObjectMethodV(env, cls, method, rest);
    va_end(rest);
    return result;
}

static void JNICALL ExceptionClear(JNIEnv* env) {
    (void)env;
    pending = 0;
}

static jint JNICALL AttachCurrentThread(JavaVM* vm, void** penv, void* args) {
    (void)vm;
    (void)args;
    transcriptLine("AttachCurrentThread");
    if (destroyed) return JNI_ERR;
    *penv = &theEnv;
    return JNI_OK;
}

/* As a VM hands an exception pending on a detaching thread to its uncaught-exception
   handler, whose default prints it as ExceptionDescribe does. */
static jint JNICALL DetachCurrentThread(JavaVM* vm) {
    (void)vm;
    transcriptLine(pending ? "DetachCurrentThread uncaught" : "DetachCurrentThread");
    if (pending) {
        fputs("stubjvm: java.lang.RuntimeException: injected failure\n\tat Stub.main(Stub.java)\n", stderr);
        fflush(stderr);
        pending = 0;
    }
    return JNI_OK;
}

/* The size of the calling thread's stack, in kilobytes. */
static void recordThreadStack(void) {
    if (!getenv("TOVIR_STUB_RECORD_STACK")) return;
    unsigned long kb = 0;
#ifdef _WIN32
    /* The stack is one reservation: the regions that share its allocation base. */
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(&region, &region, sizeof region)) {
        void* base = region.AllocationBase;
        char* at = base;
        SIZE_T total = 0;
        while (VirtualQuery(at, &region, sizeof region) && region.AllocationBase == base) {
            total += region.RegionSize;
            at += region.RegionSize;
        }
        kb = (unsigned long)(total / 1024);
    }
#else
    pthread_attr_t attributes;
    void* address;
    size_t size;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        if (pthread_attr_getstack(&attributes, &address, &size) == 0) kb = (unsigned long)(size / 1024);
        pthread_attr_destroy(&attributes);
    }
#endif
    char line[64];
    snprintf(line, sizeof line, "thread stack %lu KB", kb);
    transcriptLine(line);
}

JNIEXPORT jint JNICALL JNI_GetDefaultJavaVMInitArgs(void* vmArgs) {
    /* The first members of the JNI 1.1 arguments: version, properties, checkSource,
       nativeStackSize, javaStackSize. */
    struct Jdk11Start {
        jint version;
        char** properties;
        jint checkSource;
        jint nativeStackSize;
        jint javaStackSize;
    }* args = vmArgs;
    transcriptLine("JNI_GetDefaultJavaVMInitArgs");
    if (args->version != JNI_VERSION_1_1) return JNI_EVERSION;
    const char* kb = getenv("TOVIR_STUB_DEFAULT_STACK_KB");
    args->javaStackSize = kb && *kb ? (jint)strtol(kb, NULL, 10) * 1024 : 0;
    args->version = JNI_VERSION_1_2;
    return JNI_EVERSION;
}

static void fillTables(void) {
    fillWithUnexpectedSlots((void**)&envTable, sizeof envTable / sizeof(void*));
    fillWithUnexpectedSlots((void**)&vmTable, sizeof vmTable / sizeof(void*));
    envTable.ExceptionOccurred = ExceptionOccurred;
    envTable.ExceptionDescribe = ExceptionDescribe;
    envTable.FindClass = FindClass;
    envTable.GetStaticMethodID = GetStaticMethodID;
    envTable.NewStringUTF = NewStringUTF;
    envTable.NewString = NewString;
    envTable.NewObjectArray = NewObjectArray;
    envTable.SetObjectArrayElement = SetObjectArrayElement;
    envTable.CallStaticVoidMethod = CallStaticVoidMethod;
    envTable.CallStaticVoidMethodV = CallStaticVoidMethodV;
    envTable.ExceptionCheck = ExceptionCheck;
    envTable.DeleteLocalRef = DeleteLocalRef;
    envTable.CallStaticObjectMethod = CallStaticObjectMethod;
    envTable.CallStaticObjectMethodV = CallStaticObjectMethodV;
    envTable.ExceptionClear = ExceptionClear;
    vmTable.DestroyJavaVM = DestroyJavaVM;
    vmTable.AttachCurrentThread = AttachCurrentThread;
    vmTable.DetachCurrentThread = DetachCurrentThread;
    installConsoleSlots(&envTable, &vmTable);
}

JNIEXPORT jint JNICALL JNI_CreateJavaVM(JavaVM** pvm, void** penv, void* vmArgs) {
    JavaVMInitArgs* args = vmArgs;
    char line[200];
    snprintf(line, sizeof line, "JNI_CreateJavaVM version=%08lx nOptions=%ld ignoreUnrecognized=%d",
             (unsigned long)args->version, (long)args->nOptions, (int)args->ignoreUnrecognized);
    transcriptLine(line);
    for (jint i = 0; i < args->nOptions; ++i) {
        transcriptBytes("option", args->options[i].optionString);
        if (args->options[i].extraInfo) transcriptLine("option-extra-info-set");
    }
#if defined(_WIN32) && !defined(STUBJVM_NO_HELPER)
    if (!stubHelperPresent()) abort();
#endif
    recordThreadStack();
    pending = 0;
    destroyed = 0;
    fillTables();
    delayCreation();
    /* As a VM reads its options in order, it refuses an option before it has read the
       hooks after it: its complaint then goes to the stream alone. */
    const jint refused = javaCommandOption(args);
    readHooks(args, refused < 0 ? args->nOptions : refused);
    if (refused >= 0) {
        vmPrint(stderr, "Unrecognized option: %s\n", args->options[refused].optionString);
        return JNI_ERR;
    }
    if (failing("create")) return JNI_ERR;
    if (failing("create-reason")) {
        vmPrint(stderr, "Stub option %s is not valid\n", "-Xstub");
        return JNI_EINVAL;
    }
    if (failing("create-exit")) endFromAnotherThread();
    if (failing("create-probe-hangs")) {
        if (printHook) waitForever();
        vmPrint(stderr, "Stub option %s is not valid\n", "-Xstub");
        return JNI_EINVAL;
    }
    if (failing("create-abort")) {
        printInitialisationError();
        vmAbort();
    }
    if (failing("create-long-reason")) {
        printLongReason();
        vmAbort();
    }
    if (failing("create-exception")) raise("JNI_CreateJavaVM");
    *pvm = &theVM;
    *penv = &theEnv;
    return JNI_OK;
}

/* A launch that failed leaves its objects behind; they go with the library, as a VM's
   would go with the process. */
static void unloaded(void) {
    transcriptLine("unload");
    freeObjects();
}

#ifdef _WIN32
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    /* A null reserved on detach means FreeLibrary, not the end of the process. */
    if (reason == DLL_PROCESS_DETACH && reserved == NULL) unloaded();
    return TRUE;
}
#else
__attribute__((destructor)) static void unloadedOnClose(void) { unloaded(); }
#endif
