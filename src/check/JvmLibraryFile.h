#pragma once
// What a file that tovir.jvm.path names is, when it cannot be the JVM library.
#include <optional>
#include <string>

#include "check/Suggestions.h"

// What the file is instead of the JVM library, the java program or a library without
// JNI_CreateJavaVM, and the JVM library of the Java home around it as the line to use
// when there is one.
Suggestion notAJvmLibrarySuggestion(const std::wstring& path);
