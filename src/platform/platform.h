#pragma once
// The only door to the operating system: one header per service, each implemented once
// per OS in win32/ or posix/ (CMake picks the folder). Text crosses the door as
// std::wstring and is converted to the OS's encoding only inside.
#include "platform/Console.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/JVMDiscovery.h"
#include "platform/JVMLayout.h"
#include "platform/JVMLibrary.h"
#include "platform/Memory.h"
#include "platform/Process.h"
#include "platform/SplashLibrary.h"
#include "platform/Text.h"
#include "platform/Window.h"
