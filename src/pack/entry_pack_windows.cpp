#include <string>
#include <vector>

#include "pack/PackMain.h"

// A console program: the C run-time calls this with the wide arguments.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return runPackCommand(arguments);
}
