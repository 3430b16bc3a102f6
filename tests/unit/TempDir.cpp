#include "TempDir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

std::wstring native(const std::wstring& relative) {
    std::wstring path = relative;
    for (wchar_t& c : path)
        if (c == L'/' || c == L'\\') c = platform::pathSeparator;
    return path;
}

}  // namespace

TempDir::TempDir() {
    std::random_device random;
    fs::path dir = fs::temp_directory_path() / ("tovir-test-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir);
    m_path = dir.wstring();
    if (m_path.back() != platform::pathSeparator) m_path += platform::pathSeparator;
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(fs::path(m_path), ignored);
}

std::wstring TempDir::file(const std::wstring& relative, const std::string& content) const {
    fs::path file = fs::path(m_path + native(relative));
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file.wstring();
}

std::wstring TempDir::folder(const std::wstring& relative) const {
    fs::path dir = fs::path(m_path + native(relative));
    fs::create_directories(dir);
    return dir.wstring();
}
