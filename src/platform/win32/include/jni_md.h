#ifndef TOVIR_JNI_MD_H
#define TOVIR_JNI_MD_H
/* Machine-dependent JNI types for Windows builds, standing in for the JDK's own. */
#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint;
typedef __int64 jlong;
typedef signed char jbyte;
#endif
