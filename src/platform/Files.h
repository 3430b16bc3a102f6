#pragma once
#include <string>

namespace platform {

// Windows file names have no case, so a configured jvm.dll path is stored lower-cased;
// Linux keeps it as written.
void normalizeCustomJvmPathCase(std::wstring& path);

}  // namespace platform
