#pragma once
// How each system's discovery is put together: a source is one function that appends
// the installations it knows, and a scan runs a list of them in order. Adding a source
// is one function and one entry in its list.
#include <cstddef>
#include <vector>

#include "platform/JVMDiscovery.h"

namespace platform {

using Source = void (*)(std::vector<JVMInstallation>& found);

template <std::size_t count>
std::vector<JVMInstallation> scan(const Source (&sources)[count]) {
    std::vector<JVMInstallation> found;
    for (Source source : sources) source(found);
    return found;
}

}  // namespace platform
