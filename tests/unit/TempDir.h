#pragma once
// Test helpers for files and paths.
#include <string>

// A '/'-separated relative or absolute path with this OS's separator.
std::wstring nativePath(std::wstring path);

// A temporary folder, removed with everything in it when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's full path, without a final separator.
    const std::wstring& path() const { return m_path; }

    // The full path of a '/'-separated path relative to the folder; creates nothing.
    std::wstring at(const std::wstring& relative) const;

    // Creates a file with the content (and its folders); returns its full path.
    std::wstring file(const std::wstring& relative, const std::string& content = std::string()) const;

    // Creates a folder (and its parents); returns its full path.
    std::wstring folder(const std::wstring& relative) const;

private:
    std::wstring m_path;
};
