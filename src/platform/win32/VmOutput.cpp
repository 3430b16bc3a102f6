#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {

using WriteFunction = size_t(__cdecl*)(const void*, size_t, size_t, FILE*);
using FlushFunction = int(__cdecl*)(FILE*);

// Through void(*)(), the type that converts to any function type without a warning.
template <typename Function>
Function exported(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

namespace {

// ucrtbase's formatter, with a C99 snprintf's result: what the whole text needs.
using CommonFormatter = int(__cdecl*)(unsigned long long options, char* buffer, std::size_t count,
                                      const char* format, void* locale, va_list arguments);
constexpr unsigned long long standardSnprintfBehaviour = 2;

// What the VM's own C run-time would print. A VM of Java 9 or later is built on the
// universal run-time, already loaded with it, whose formats (%zu) msvcrt does not know;
// an older VM's formats are msvcrt's. Neither is MinGW's C99 formatter, which the C++
// headers would choose here and which would cost the executable some 20 KB.
int formatWithVmRunTime(char* buffer, std::size_t count, const char* format, va_list arguments) {
    if (HMODULE universal = GetModuleHandleW(L"ucrtbase.dll"))
        if (const auto formatter = exported<CommonFormatter>(universal, "__stdio_common_vsprintf"))
            return formatter(standardSnprintfBehaviour, buffer, count, format, nullptr, arguments);
    return buffer ? _vsnprintf(buffer, count, format, arguments) : _vscprintf(format, arguments);
}

}  // namespace

std::string formatVmText(const char* format, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    const int length = formatWithVmRunTime(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    va_copy(copy, arguments);
    const int written = formatWithVmRunTime(text.data(), text.size(), format, copy);
    va_end(copy);
    if (written != length) return std::string();
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void writeVmOutput(std::FILE* stream, const std::string& text) {
    // The standard streams of a C run-time live in its module's data, so the module
    // that holds the address is the run-time that owns the stream.
    HMODULE owner = nullptr;
    if (!stream || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                       reinterpret_cast<LPCWSTR>(stream), &owner))
        return;
    const auto write = exported<WriteFunction>(owner, "fwrite");
    const auto flush = exported<FlushFunction>(owner, "fflush");
    if (!write || !flush) return;
    write(text.data(), 1, text.size(), stream);
    flush(stream);
}

std::wstring fromVmText(const std::string& text) {
    if (text.empty()) return std::wstring();
    int size = MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

bool vmEndLeavesLauncherSilent() {
    return false;
}

std::wstring vmMissingLibraryWords(const std::wstring&) {
    return L"Can't find dependent libraries";
}

}  // namespace platform
