#include "pack/PackMain.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    platform::rememberInvocation(argc > 0 ? argv[0] : nullptr);
    return runPackCommand(platform::decodeArguments(argc, argv));
}
