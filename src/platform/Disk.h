#pragma once
// The file-system facts that a plan and its verdicts are made of, through one interface:
// the real disk asks this layer; tests give a fake one, so that plans are judged alike on
// any host. Each question has its own predicate, and a path is a literal name everywhere
// but in matchesAsPattern.
#include <cstddef>
#include <string>

#include "platform/Files.h"
#include "platform/JVMLibrary.h"
#include "platform/ReadOnlyFile.h"

namespace platform {

class Disk {
public:
    // What the literal path names, links followed: "?" and "*" are characters of a name.
    virtual PathKind kind(const std::wstring& path) const = 0;
    // Whether the path read as a pattern finds a file or folder: on Windows "?" and "*"
    // in its last part match any characters, on Linux glob(3) rules.
    virtual bool matchesAsPattern(const std::wstring& pattern) const = 0;
    // A regular file, links followed: never a folder, a FIFO or a device.
    virtual bool isRegularFile(const std::wstring& path) const = 0;
    // At most limit bytes from the file's start.
    virtual FileRead readStart(const std::wstring& path, std::size_t limit, std::string& bytes) const = 0;
    // Why this process cannot load the library (another width or processor); empty when it can.
    virtual std::wstring libraryMismatch(const std::wstring& path) const = 0;

protected:
    ~Disk() = default;
};

class RealDisk final : public Disk {
public:
    constexpr RealDisk() = default;
    PathKind kind(const std::wstring& path) const override { return pathKind(path); }
    bool matchesAsPattern(const std::wstring& pattern) const override { return pathExists(pattern); }
    bool isRegularFile(const std::wstring& path) const override { return platform::isRegularFile(path); }
    FileRead readStart(const std::wstring& path, std::size_t limit, std::string& bytes) const override {
        return readFileStart(path, limit, bytes);
    }
    std::wstring libraryMismatch(const std::wstring& path) const override { return jvmLibraryMismatch(path); }
};

// The disk this process sees: a RealDisk.
const Disk& realDisk();

}  // namespace platform
