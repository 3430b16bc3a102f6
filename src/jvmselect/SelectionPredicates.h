#pragma once
#include <string>

class Properties;

// The settings questions that only JVM selection asks.
bool isJavaBundlePreferred(const Properties& properties);
bool isJavaBundleRequired(const Properties& properties);
bool isBinJvmDirRequired(const Properties& properties);

// True when no bound is configured or the version lies on its side of it, compared as
// Java compares versions (compareJavaVersions).
bool isAtLeastMinVersion(const Properties& properties, const std::wstring& version);
bool isAtMostMaxVersion(const Properties& properties, const std::wstring& version);
