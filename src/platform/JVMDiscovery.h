#pragma once
// The Java installations this machine knows of: the one door through which JVM
// selection learns where Java is, wherever the OS keeps that.
#include <string>
#include <vector>

namespace platform {

// One installation as a source lists it. Nothing more is checked here: the home need
// not exist, nor hold a VM.
struct JVMInstallation {
    std::wstring bundle;    // "sdk" for a development kit, "jre" for a runtime
    std::wstring version;   // as the source names it
    std::wstring javaHome;  // as the source gives it, not normalised
    std::wstring foundAt;   // what listed it: a registry key, a folder
};

// The classic sources: development kits first, then runtimes, each in its source's order.
// Windows: each subkey of HKLM\SOFTWARE\JavaSoft\Java Development Kit, then of
// HKLM\SOFTWARE\JavaSoft\Java Runtime Environment, in the launcher's own registry view,
// whose JavaHome value reads as a non-empty text; the subkey's name is the version.
// Linux: each real folder (not a link) under /usr/lib/jvm whose release file names a
// JAVA_VERSION, in name order; one holding bin/javac is a development kit.
std::vector<JVMInstallation> classicJVMInstallations();

#ifndef _WIN32
// Points the Linux scan at another folder of JVM folders and returns the previous one;
// only tests do this, the launcher always reads /usr/lib/jvm.
std::wstring setJvmViewRootForTests(const std::wstring& root);
#endif

}  // namespace platform
