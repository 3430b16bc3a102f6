/* On Windows, the helper DLL that the stub jvm.dll imports: found only when the launcher
   makes the fake runtime's bin folder part of the DLL search. Everywhere, a library
   without JNI_CreateJavaVM. */
#ifdef _WIN32
#define STUBHELPER_EXPORT __declspec(dllexport)
#else
#define STUBHELPER_EXPORT __attribute__((visibility("default")))
#endif

STUBHELPER_EXPORT int stubHelperPresent(void) { return 1; }
