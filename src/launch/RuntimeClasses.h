#pragma once
// The classes that a Java runtime itself holds, for telling whether a main class that
// is on no class path can still be loaded.
#include <string>

enum class RuntimeClassLookup { found, absent, unknown };

// Whether the Java runtime at javaHome itself holds the class (dotted or slashed name).
// Java 9+: the lib/modules image's table of contents. Java 8: the jars of the boot class
// path and of lib/ext, in javaHome/jre/lib or javaHome/lib. unknown when neither can be
// read, or when one is damaged and the class is not found elsewhere. Java 9+ reports
// classes of every module of the image, also of one that a launch would not resolve.
RuntimeClassLookup findRuntimeClass(const std::wstring& javaHome, const std::wstring& className);
