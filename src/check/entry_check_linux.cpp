#include <string>
#include <vector>

#include "check/CheckMain.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    return runCheckCommand(platform::decodeArguments(argc, argv));
}
