#include <string>
#include <vector>

#include "platform/platform.h"
#include "startup/Startup.h"

int main(int argc, char** argv) {
    platform::rememberInvocation(argc > 0 ? argv[0] : nullptr);
    std::vector<std::wstring> arguments{platform::executablePath()};
    for (std::wstring& argument : platform::decodeArguments(argc, argv)) arguments.push_back(std::move(argument));
    return runWithArguments(arguments);
}
