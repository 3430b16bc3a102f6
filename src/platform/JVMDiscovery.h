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
    std::wstring javaHome;  // as the source gives it
    std::wstring foundAt;   // what listed it: a registry key, a folder, a variable, a program
};

// The classic sources: development kits first, then runtimes, each in its source's order.
// Windows: each subkey of HKLM\SOFTWARE\JavaSoft\Java Development Kit, then of
// HKLM\SOFTWARE\JavaSoft\Java Runtime Environment, in the launcher's own registry view,
// whose JavaHome value reads as a non-empty text; the subkey's name is the version.
// Linux: each real folder (not a link) under /usr/lib/jvm whose release file names a
// JAVA_VERSION, in name order; one holding bin/javac is a development kit.
std::vector<JVMInstallation> classicJVMInstallations();

// The further sources, in this order. Windows, in the launcher's own registry view,
// HKLM then HKCU, each subkey of: SOFTWARE\JavaSoft\JDK and ...\JRE (value JavaHome);
// SOFTWARE\<vendor>\JDK and ...\JRE, with the home in <subkey>\hotspot\MSI or
// <subkey>\openj9\MSI (value Path), for the vendors Eclipse Adoptium, Eclipse Foundation,
// AdoptOpenJDK and Microsoft; SOFTWARE\Azul Systems\Zulu and SOFTWARE\BellSoft\Liberica
// (value InstallationPath); then JAVA_HOME; then the folder above the one that holds the
// first java.exe on PATH. Linux: JAVA_HOME; the folder above bin of the first java on
// PATH, its links followed; the folders in ~/.sdkman/candidates/java and ~/.jdks, in
// name order.
// Each home describes itself: its version is the release file's JAVA_VERSION, else the
// registry subkey's name; it is a development kit when it holds bin/javac (javac.exe). A
// home without a version is left out; a final separator is dropped. One home may come
// from several sources.
std::vector<JVMInstallation> furtherJVMInstallations();

#ifndef _WIN32
// Points the Linux classic scan at another folder of JVM folders and returns the
// previous one; only tests do this, the launcher always reads /usr/lib/jvm.
std::wstring setJvmViewRootForTests(const std::wstring& root);
#endif

}  // namespace platform
