#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>

namespace platform {

// What the VM asks its print hook to print, formatted by the rules of the C run-time the
// VM was built for: Microsoft's on Windows (the universal run-time's where the VM loaded
// it, else msvcrt's), the C library's on Linux. Empty when the format cannot be applied.
std::string formatVmText(const char* format, va_list arguments);

// Writes text that the VM printed to the C stream it printed to, and flushes it at once,
// as the VM writes its own output unbuffered. Windows: the VM's C run-time (msvcr100,
// ucrtbase, ...) need not be this launcher's, and its streams are its own objects; they
// are written with the fwrite and fflush of the run-time module that holds the stream,
// and text for a stream that no loaded run-time holds is dropped.
void writeVmOutput(std::FILE* stream, const std::string& text);

// Text that the VM printed, read back: the thread's ANSI code page on Windows, UTF-8 on
// Linux.
std::wstring fromVmText(const std::string& text);

// Whether a launch whose VM ends the process itself as it refuses to start (HotSpot's
// "Error occurred during initialization of VM") leaves the launcher no word: Linux yes,
// only the VM's own lines remain, as with java; Windows no, the launcher's handler of the
// VM's C run-time's exit shows its failure first (launch/VmCreationExit.h).
bool vmEndLeavesLauncherSilent();

// What the VM's loader of native libraries (-agentpath:) says of a file that is not
// there, in its own words: the system's loader's on Linux, HotSpot's own on Windows.
std::wstring vmMissingLibraryWords(const std::wstring& path);

}  // namespace platform
