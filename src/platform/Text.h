#pragma once
#include <string>

namespace platform {

// Narrow text for the VM and OS calls: the thread's ANSI code page on Windows, UTF-8 on
// Linux.
std::string toNarrow(const std::wstring& text);

// UTF-16 code units, as NewString wants them.
std::u16string toUtf16(const std::wstring& text);

std::wstring fromUtf8(const std::string& text);

}  // namespace platform
