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
    std::wstring version;   // the home's own where it names one (see furtherJVMInstallations)
    std::wstring javaHome;  // as the source gives it, without a final separator
    std::wstring foundAt;   // what listed it: a registry key, a folder, a variable, a program
    // The folder that holds its VM type folders when its layout was looked at (a home
    // without a release file); empty when the version and bundle decide it.
    std::wstring typeFoldersParent;
};

// The classic sources: development kits first, then runtimes, each in its source's order.
// Windows: each subkey of HKLM\SOFTWARE\JavaSoft\Java Development Kit, then of
// HKLM\SOFTWARE\JavaSoft\Java Runtime Environment, in the launcher's own registry view,
// whose JavaHome value reads as a non-empty text. Its version is the one the home names
// (as below); only a home that names none takes the subkey's name, which installers
// also write as a product number (Temurin's "8.0.392.8", Corretto's "1.8.0.212").
// Linux: each folder under /usr/lib/jvm that names a version as below (a release file,
// or a VM library in a known layout), in name order, the real folders before the links,
// which are followed once (one that leads nowhere, or back to /usr/lib/jvm or above, is
// passed over); one holding bin/javac is a development kit.
std::vector<JVMInstallation> classicJVMInstallations();

// The further sources, in this order. Windows, in the launcher's own registry view,
// HKLM then HKCU, each subkey of: SOFTWARE\JavaSoft\JDK and ...\JRE (value JavaHome);
// SOFTWARE\<vendor>\JDK and ...\JRE, with the home in <subkey>\hotspot\MSI,
// <subkey>\openj9\MSI or <subkey>\MSI (value Path), for the vendors Eclipse Adoptium,
// Eclipse Foundation, AdoptOpenJDK, Semeru and Microsoft; SOFTWARE\Azul Systems\Zulu and
// SOFTWARE\BellSoft\Liberica (value InstallationPath); SOFTWARE\SapMachine\JDK and ...\JRE
// (value JavaHome); then the folders of %ProgramFiles%\Amazon Corretto,
// ...\SapMachine\JDK, ...\SapMachine\JRE and ...\SapMachine; then JAVA_HOME, JDK_HOME, and in
// name order JAVA<n>_HOME and JAVA_HOME_<n>_<ARCH> (isVersionedHomeVariable); then the
// home of the first java.exe on PATH that leads to one, its links followed; the folders
// in %USERPROFILE%\.jdks; the homes Gradle provisions; then scoop's Java apps
// (%SCOOP%\apps\<app>\current, by default in %USERPROFILE%\scoop); then the JDK homes
// that %USERPROFILE%\.m2\toolchains.xml declares. Linux: JAVA_HOME,
// JDK_HOME, the same versioned variables; the home of the first java on PATH that leads to one, its links followed; the
// home /etc/alternatives/java leads to; the folders in java of $SDKMAN_CANDIDATES_DIR,
// else of $SDKMAN_DIR/candidates (~/.sdkman when unset), and of ~/.jdks; the homes Gradle
// provisions; the folders of /usr/lib64/jvm, /usr/java and /opt/java; Homebrew's JDKs
// (opt/openjdk*/libexec, then Cellar/openjdk*/<version>/libexec, in $HOMEBREW_PREFIX,
// /home/linuxbrew/.linuxbrew and ~/.linuxbrew);
// the folders of the version managers jenv, jabba, asdf, mise and JBang; then the JDK homes
// that ~/.m2/toolchains.xml declares (see common/MavenToolchains.h). Gradle's: each folder of jdks in
// GRADLE_USER_HOME (else .gradle in the user's home: %USERPROFILE%, $HOME) that is a
// home, else the homes one level down. Folders are read in name order.
// Each home describes itself: its version is the release file's JAVA_VERSION; without
// one, a home that keeps a VM library in a known layout gives the version its java
// program carries, else the one its folder's name suggests; a registry entry whose home
// names none takes the subkey's name (so a registration whose folder is gone is still
// listed). It is a development kit when it holds bin/javac (javac.exe). A home without a
// version is left out. One home may come from several sources.
std::vector<JVMInstallation> furtherJVMInstallations();

// The Java that the user's environment names, the one start scripts run, in the order
// tovir.jvm.prefer=default prefers them: JAVA_HOME's home, JDK_HOME's, the home that the
// first java on PATH leads to, then on Linux the system's default, the home that
// /etc/alternatives/java leads to; read as the further sources read them.
std::vector<JVMInstallation> environmentJVMInstallations();

// What tells two homes apart: the VM library the home keeps where some layout puts it
// (client before server), its links resolved. So a home reached through a link, and a
// Java 8 development kit and its jre folder (Debian's java leads into <kit>/jre), are
// one JVM. A home without a VM library is known by its folder (folderIdentity).
std::wstring installationIdentity(const std::wstring& javaHome);

// tovir.jvm.prefer when the .lap does not set it: "default" on Linux, where the
// administrator chooses the system's Java (alternatives, default-java, archlinux-java);
// "highest" on Windows, which has no such choice.
extern const wchar_t defaultJvmPreference[];

#ifndef _WIN32
// Points the Linux classic scan at another folder of JVM folders and returns the
// previous one; only tests do this, the launcher always reads /usr/lib/jvm.
std::wstring setJvmViewRootForTests(const std::wstring& root);

// Puts the other fixed places of the system that discovery reads (/etc/alternatives/java,
// /usr/lib64/jvm, /usr/java, /opt/java, Homebrew's) below a folder and returns the
// previous one, empty for /; only tests do this.
std::wstring setSystemRootForTests(const std::wstring& root);
#endif

}  // namespace platform
