#pragma once
// A disk of the test's own making: plans and their verdicts are judged against it alike
// on every host.
#include <map>
#include <set>
#include <string>

#include "platform/Disk.h"

class FakeDisk final : public platform::Disk {
public:
    struct File {
        platform::PathKind kind = platform::PathKind::file;
        std::string bytes;
        std::wstring mismatch;  // why this process could not load it as a library
    };
    std::map<std::wstring, File> files;
    std::set<std::wstring> patternsThatMatch;  // paths that find something only as patterns

    platform::PathKind kind(const std::wstring& path) const override {
        const auto found = files.find(path);
        return found == files.end() ? platform::PathKind::none : found->second.kind;
    }
    bool matchesAsPattern(const std::wstring& pattern) const override {
        return kind(pattern) != platform::PathKind::none || patternsThatMatch.count(pattern) > 0;
    }
    bool isRegularFile(const std::wstring& path) const override { return kind(path) == platform::PathKind::file; }
    platform::FileRead readStart(const std::wstring& path, std::size_t limit, std::string& bytes) const override {
        const auto found = files.find(path);
        if (found == files.end() || found->second.kind != platform::PathKind::file) return platform::FileRead::cannotOpen;
        bytes = found->second.bytes.substr(0, limit);
        return platform::FileRead::done;
    }
    std::wstring libraryMismatch(const std::wstring& path) const override {
        const auto found = files.find(path);
        return found == files.end() ? std::wstring() : found->second.mismatch;
    }
};
