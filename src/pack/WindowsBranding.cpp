#include "pack/WindowsBranding.h"

#include <cctype>

#include "common/Text.h"
#include "pack/PeImage.h"
#include "platform/LibraryHeader.h"

namespace {

constexpr std::uint16_t manifestLanguage = 0x0409;

std::string xmlText(const std::wstring& text) {
    std::string out;
    for (char c : encodeUtf8(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string assemblyName(const std::wstring& name) {
    std::string out;
    for (wchar_t c : name)
        out += (c < 0x80 && (std::isalnum(static_cast<int>(c)) || c == L'.' || c == L'-' || c == L'_')) ? static_cast<char>(c) : '_';
    return out;
}

// Sets the value of an attribute inside the element that starts at `element`.
void setAttribute(std::string& xml, std::size_t element, const std::string& attribute, const std::string& value) {
    const std::size_t end = xml.find('>', element);
    const std::size_t at = xml.find(" " + attribute + "=\"", element);
    if (end == std::string::npos || at == std::string::npos || at > end) return;
    const std::size_t from = at + attribute.size() + 3;
    const std::size_t to = xml.find('"', from);
    if (to != std::string::npos) xml.replace(from, to - from, value);
}

}  // namespace

std::string renamedManifest(std::string manifest, const std::wstring& name, const VersionNumbers& version,
                            const std::wstring& description) {
    const std::size_t identity = manifest.find("<assemblyIdentity");
    if (identity != std::string::npos) {
        setAttribute(manifest, identity, "version",
                     std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]) +
                         "." + std::to_string(version[3]));
        setAttribute(manifest, identity, "name", assemblyName(name));
    }
    const std::size_t open = manifest.find("<description>");
    const std::size_t close = manifest.find("</description>");
    if (open != std::string::npos && close != std::string::npos && close > open)
        manifest.replace(open + 13, close - open - 13, xmlText(description));
    return manifest;
}

bool brandLauncher(const std::string& launcher, const WindowsBranding& branding, std::string& out, std::string& error) {
    const PeImage image = readPeImage(launcher);
    if (!image.error.empty()) {
        error = image.error;
        return false;
    }
    ResourceTree tree;
    if (!readResources(image, tree, error)) return false;

    std::string manifest = branding.manifest;
    if (manifest.empty()) {
        const auto type = tree.find(ResourceId::of(resourceManifest));
        if (type == tree.end() || type->second.empty() || type->second.begin()->second.empty()) {
            error = "it has no application manifest";
            return false;
        }
        manifest = renamedManifest(type->second.begin()->second.begin()->second.bytes, branding.name,
                                   branding.version.productVersion, branding.description);
    }
    tree.erase(ResourceId::of(resourceManifest));
    tree[ResourceId::of(resourceManifest)][ResourceId::of(1)][manifestLanguage].bytes = manifest;

    tree.erase(ResourceId::of(resourceVersion));
    tree[ResourceId::of(resourceVersion)][ResourceId::of(1)][manifestLanguage].bytes = versionResource(branding.version);

    if (!branding.icons.empty()) putIconResources(tree, branding.icons);
    return rewritePeImage(image, tree, branding.console ? platform::peConsoleSubsystem : image.subsystem, out, error);
}
