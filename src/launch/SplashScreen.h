#pragma once
#include <string>

class JVMCandidate;

// Shows the image through the chosen runtime's own splash library, before the VM exists.
// An empty file name shows nothing; a runtime without the library shows nothing and
// says nothing. The file name goes on as configured, relative or not, unchecked.
void showSplashScreen(const JVMCandidate& jvm, const std::wstring& splashFile);
