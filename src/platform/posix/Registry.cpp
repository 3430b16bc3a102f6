#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/PosixFiles.h"

// The registry view: the JVM folders under one root make up the two JavaSoft keys. Each
// real folder (not a symbolic link) with a release file is one version entry named
// after its JAVA_VERSION, with the folder as JavaHome; it belongs to the development-kit
// key when bin/javac exists, else to the runtime key. Folders are taken in name order.

namespace platform {

namespace {

const wchar_t developmentKitKey[] = L"SOFTWARE\\JavaSoft\\Java Development Kit";
const wchar_t runtimeKey[] = L"SOFTWARE\\JavaSoft\\Java Runtime Environment";

struct ViewEntry {
    std::wstring version;
    std::wstring javaHome;
};

// Leaked on purpose: global objects must stay trivial to destroy.
std::wstring& viewRoot() {
    static std::wstring* root = new std::wstring(L"/usr/lib/jvm");
    return *root;
}

bool isRealFolder(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// JAVA_VERSION of a release file, without its quotes; empty when absent.
std::string releaseJavaVersion(const std::string& releaseFile) {
    posix::File file = posix::openFile(releaseFile, "rb");
    std::string content;
    if (!file || !posix::readAll(file.get(), content)) return std::string();
    const std::string key = "JAVA_VERSION=";
    size_t begin = 0;
    while (begin < content.size()) {
        size_t end = content.find('\n', begin);
        if (end == std::string::npos) end = content.size();
        std::string text = content.substr(begin, end - begin);
        begin = end + 1;
        if (text.compare(0, key.size(), key) != 0) continue;
        text.erase(0, key.size());
        while (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        return text;
    }
    return std::string();
}

// The view is read from disk once per root: a scan opens every version key, and reading
// all folders again for each of them would make the scan quadratic.
struct View {
    bool built = false;
    std::vector<ViewEntry> keys[2];  // runtime, development kit
};

// Both keys in one pass over the folders. A second folder with a version already listed
// in its key is left out: a registry key cannot hold two subkeys of one name.
View scanView(const std::string& root) {
    View view;
    view.built = true;
    for (const posix::FolderEntry& folder : posix::sortedFolderEntries(root)) {
        const std::string home = root + "/" + folder.name;
        if (!folder.isFolder || !isRealFolder(home)) continue;
        const std::wstring version = fromUtf8(releaseJavaVersion(home + "/release"));
        if (version.empty() || version.find(L'\\') != std::wstring::npos) continue;
        std::vector<ViewEntry>& entries = view.keys[isFile(home + "/bin/javac") ? 1 : 0];
        auto sameVersion = [&](const ViewEntry& e) { return e.version == version; };
        if (std::any_of(entries.begin(), entries.end(), sameVersion)) continue;
        entries.push_back({version, fromUtf8(home)});
    }
    return view;
}

View& cachedView() {
    static View* view = new View;  // leaked on purpose, like the root
    return *view;
}

const std::vector<ViewEntry>& viewEntries(bool developmentKits) {
    View& view = cachedView();
    if (!view.built) view = scanView(toNarrow(viewRoot()));
    return view.keys[developmentKits ? 1 : 0];
}

}  // namespace

// A root key lists its entries as subkeys; a version key has the one value JavaHome.
struct RegistryKey::Handle {
    bool open = false;
    std::vector<ViewEntry> subkeys;
    std::wstring javaHome;
};

RegistryKey::RegistryKey(const std::wstring& localMachinePath) : m_handle(new Handle) {
    for (const wchar_t* rootKey : {developmentKitKey, runtimeKey}) {
        const std::wstring root = rootKey;
        const bool developmentKits = rootKey == developmentKitKey;
        if (localMachinePath == root) {
            m_handle->open = true;
            m_handle->subkeys = viewEntries(developmentKits);
            return;
        }
        const std::wstring prefix = root + L"\\";
        if (localMachinePath.compare(0, prefix.size(), prefix) != 0) continue;
        const std::wstring version = localMachinePath.substr(prefix.size());
        for (const ViewEntry& entry : viewEntries(developmentKits)) {
            if (entry.version != version) continue;
            m_handle->open = true;
            m_handle->javaHome = entry.javaHome;
            return;
        }
    }
}

RegistryKey::~RegistryKey() = default;

bool RegistryKey::isOpen() const {
    return m_handle->open;
}

bool RegistryKey::subkeyName(std::uint32_t index, std::wstring& name) const {
    if (index >= m_handle->subkeys.size()) return false;
    name = m_handle->subkeys[index].version;
    return true;
}

std::wstring RegistryKey::stringValue(const std::wstring& valueName) const {
    return valueName == L"JavaHome" ? m_handle->javaHome : std::wstring();
}

std::wstring setJvmViewRootForTests(const std::wstring& root) {
    std::wstring previous = viewRoot();
    viewRoot() = root;
    cachedView() = View();
    return previous;
}

}  // namespace platform
