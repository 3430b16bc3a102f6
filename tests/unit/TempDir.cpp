#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/platform.h"

namespace fs = std::filesystem;

std::wstring nativePath(std::wstring path) {
    for (wchar_t& c : path)
        if (c == L'/') c = platform::pathSeparator;
    return path;
}

TempDir::TempDir() {
    std::random_device random;
    fs::path dir = fs::temp_directory_path() / ("tovir-test-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir);
    m_path = dir.wstring();
    while (!m_path.empty() && m_path.back() == platform::pathSeparator) m_path.pop_back();
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(fs::path(m_path), ignored);
}

std::wstring TempDir::at(const std::wstring& relative) const {
    return m_path + platform::pathSeparator + nativePath(relative);
}

std::wstring TempDir::file(const std::wstring& relative, const std::string& content) const {
    const std::wstring path = at(relative);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(fs::path(path), std::ios::binary) << content;
    return path;
}

std::wstring TempDir::folder(const std::wstring& relative) const {
    const std::wstring path = at(relative);
    fs::create_directories(fs::path(path));
    return path;
}
