/* The stub's side of console control and the placeholder window. It wraps a few slots
   of the stub's tables, so the stub itself needs only one call of installConsoleSlots
   while JNI_CreateJavaVM fills them:
   - initiateExit gets a method of its own, and its calls are recorded with their
     argument as "initiateExit <n>";
   - TOVIR_STUB_MAIN_WAITS=n: main returns only after n initiateExit calls;
   - TOVIR_STUB_DESTROY_WAITS=1: DestroyJavaVM returns only after one more attach
     attempt, so a test can send an event while the VM is gone;
   - TOVIR_STUB_PROBE_WINDOW=1 (Windows): records "window present|absent at <step>"
     for the window named TovirDummy, inside JNI_CreateJavaVM and just before main. */
#ifndef STUBJVM_CONSOLE_STUB_H
#define STUBJVM_CONSOLE_STUB_H
#include <jni.h>

void installConsoleSlots(struct JNINativeInterface_* env, struct JNIInvokeInterface_* vm);
#endif
