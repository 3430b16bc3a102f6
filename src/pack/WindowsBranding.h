#pragma once
// The Windows launcher made the application's own: its version information, icon and
// application manifest replace the launcher's, and a console program when asked.
#include <string>
#include <vector>

#include "pack/IconImages.h"
#include "pack/VersionResource.h"

struct WindowsBranding {
    std::wstring name;            // the application's name, as bin/<name>.exe
    VersionInfo version;
    std::vector<IconImage> icons; // none: the launcher keeps having none
    std::string manifest;         // a manifest to use whole; empty: the launcher's own, renamed
    std::wstring description;     // the renamed manifest's description
    bool console = false;
};

// The launcher's bytes made over; false and why when they cannot be.
bool brandLauncher(const std::string& launcher, const WindowsBranding& branding, std::string& out, std::string& error);

// The launcher's manifest with the application's identity: the assembly's name (letters,
// digits, "." "-" "_" of the name, others as "_"), version and description.
std::string renamedManifest(std::string manifest, const std::wstring& name, const VersionNumbers& version,
                            const std::wstring& description);
