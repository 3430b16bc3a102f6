/* A test double of the JVM library. JNI_CreateJavaVM hands out a JavaVM and a JNIEnv
   whose function tables record every call in the transcript (Transcript.h). Every slot
   that the launcher has no business calling aborts loudly with the slot's number. As a
   real VM, it refuses an option of the java command ("Unrecognized option: -cp lib").
   TOVIR_STUB_FAIL names the one step that goes wrong:
     create, create-exception, find-class-exception, class-missing,
     method-exception, method-missing, array, arguments-exception, main-exception;
   and, as a VM that prints through the "vfprintf" hook and ends the process itself:
     create-reason  prints a reason, then JNI_CreateJavaVM fails;
     create-exit    prints a reason, then calls the "exit" hook with 1 during creation;
     create-abort   prints a reason, then calls the "abort" hook during creation;
     main-exit      main prints a line, then calls the "exit" hook with 7, as
                    System.exit(7) does.
   A hook that returns is followed by the end a VM would make itself. */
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
    _Exit(1); /* as HotSpot ends after its abort hook: no exit handlers */
}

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

static jint JNICALL AttachCurrentThread(JavaVM* vm, void** penv, void* args) {
    (void)vm;
    (void)args;
    transcriptLine("AttachCurrentThread");
    if (destroyed) return JNI_ERR;
    *penv = &theEnv;
    return JNI_OK;
}

static jint JNICALL DetachCurrentThread(JavaVM* vm) {
    (void)vm;
    transcriptLine("DetachCurrentThread");
    return JNI_OK;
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
    pending = 0;
    destroyed = 0;
    fillTables();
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
    if (failing("create-exit")) {
        printInitialisationError();
        vmExit(1);
    }
    if (failing("create-abort")) {
        printInitialisationError();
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
