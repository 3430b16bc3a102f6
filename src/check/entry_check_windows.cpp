#include <string>
#include <vector>

#include "check/CheckMain.h"
#include "platform/platform.h"

// A console program: the C run-time calls this with the wide arguments.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return runCheckCommand(arguments);
}
