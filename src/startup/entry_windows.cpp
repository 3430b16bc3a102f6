#include <string>
#include <vector>

#include "platform/platform.h"
#include "startup/Startup.h"

// The C run-time calls this with the command line less the program name. The types of
// the unused handles do not matter to the C linkage, so <windows.h> stays out.
extern "C" int __stdcall wWinMain(void*, void*, wchar_t* commandLine, int) {
    std::vector<std::wstring> arguments{platform::executablePath()};
    for (std::wstring& argument : platform::splitCommandLine(commandLine ? commandLine : L""))
        arguments.push_back(std::move(argument));
    return runWithArguments(arguments);
}
