#include <cstdlib>

#include "StandIn.h"
#include "platform/Disk.h"
#include "platform/platform.h"
#include "common/Failure.h"

namespace platform {

std::wstring executablePath() { return L"/fuzz/bin/app"; }

std::uint32_t processId() { return 4242; }

std::string toNarrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += static_cast<unsigned long>(c) < 128 ? static_cast<char>(c) : '?';
    return out;
}

std::u16string toUtf16(const std::wstring& text) {
    std::u16string out;
    for (wchar_t c : text) out += static_cast<char16_t>(c);
    return out;
}

// Odd lengths exist: enough to send inputs down both branches of the path setters.
bool pathExists(const std::wstring& path) { return path.size() % 2 == 1; }
bool isRegularFile(const std::wstring& path) { return pathExists(path); }

// The settings ask the disk whether a JVM path or Java home line is kept.
const Disk& realDisk() {
    struct StandInDisk final : Disk {
        PathKind kind(const std::wstring& path) const override { return pathExists(path) ? PathKind::file : PathKind::none; }
        bool matchesAsPattern(const std::wstring& pattern) const override { return pathExists(pattern); }
        bool isRegularFile(const std::wstring& path) const override { return pathExists(path); }
        FileRead readStart(const std::wstring&, std::size_t, std::string&) const override { return FileRead::cannotOpen; }
        std::wstring libraryMismatch(const std::wstring&) const override { return {}; }
    };
    static const StandInDisk disk;
    return disk;
}

std::vector<std::wstring> findJarFiles(const std::wstring& folder) {
    if (folder.size() % 2 == 0) return {};
    return {L"a.jar", L"b.jar"};
}

void normalizeCustomJvmPathCase(std::wstring& path) {
    for (wchar_t& c : path)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
}

PhysicalMemory physicalMemory() {
    PhysicalMemory memory;
    memory.totalKb = 16ull * 1024 * 1024;
    memory.availableKb = 6ull * 1024 * 1024;
    return memory;
}

// A few fixed variables that bring in text the reader never sees itself: options,
// "=" signs, references, characters above U+00FF and control characters (a line feed
// cannot reach a value through the file).
std::wstring environmentVariable(const std::wstring& name) {
    static const struct {
        const wchar_t* name;
        const wchar_t* value;
    } variables[] = {
        {L"OPTS", L"-Dfrom.env=${SELF_HOME}"}, {L"KV", L"a=b"},
        {L"LATE", L"${FOUND_JAVA_HOME}"},      {L"KEY", L"tovir.main.argument"},
        {L"WIDE", L"\u041F\u0440\u0438"},      {L"EMPTY", L""},
        {L"CONTROLS", L"line\nfeed\rreturn\x01\x1b[2J\x7f\ttab"},
    };
    for (const auto& variable : variables)
        if (name == variable.name) return variable.value;
    return std::wstring();
}

std::uint32_t largestFreeAddressBlock() { return 2u * 1024 * 1024; }

std::wstring jvmTypeFoldersParent(const std::wstring& javaHome, bool developmentKit, const std::wstring&) {
    return javaHome + (developmentKit ? L"/jre/lib/" : L"/lib/");
}

std::wstring jvmLibraryPath(const std::wstring& typeFoldersParent, const std::wstring& type) {
    return typeFoldersParent + type + L"/libjvm.so";
}

void appendToTextFile(const std::wstring&, const std::string&) {}

FileRead readConfigurationFile(const std::wstring&, std::string&) { return FileRead::cannotOpen; }

}  // namespace platform

void resetStandInState() {
    setDefaultErrorText(L"Error in Java launcher.");
    setShowErrorDetail(false);
}

std::wstring wideFromBytes(const unsigned char* data, size_t size) {
    std::wstring text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 2 < size) {
            text += static_cast<wchar_t>(data[i + 1] | (data[i + 2] << 8));
            i += 2;
        } else {
            text += static_cast<wchar_t>(data[i]);
        }
    }
    return text;
}
