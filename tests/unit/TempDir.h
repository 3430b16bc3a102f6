#pragma once
// A temporary folder for tests, removed with everything in it when the object dies.
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path, ending in the OS's path separator.
    const std::wstring& path() const { return m_path; }

    // Creates an empty file (and its folders) at the relative path; returns its full path.
    std::wstring file(const std::wstring& relative, const std::string& content = std::string()) const;

    // Creates a folder (and its parents); returns its full path without a final separator.
    std::wstring folder(const std::wstring& relative) const;

private:
    std::wstring m_path;
};
