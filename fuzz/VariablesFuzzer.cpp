// Resolves the references of a text and checks the scanning rules hold together.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "StandIn.h"
#include "config/PropertyValueVariables.h"
#include "settings/Properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::wstring text = wideFromBytes(data, size);
    try {
        Properties properties;
        properties.setFullPathAndNameOfExe(L"/fuzz/app/bin/app");
        properties.setCallerDir(L"/fuzz/caller");

        const bool variables = PropertyValueVariables::containsVariables(text);
        const bool late = PropertyValueVariables::containsLateVariables(text);
        if (late && !variables) std::abort();
        std::wstring resolved = text;
        PropertyValueVariables resolver(properties);
        resolver.setFoundJavaHome(L"/fuzz/java");
        resolver.resolveVariables(resolved);
        if (!variables && resolved != text) std::abort();
    } catch (const ReportedFailure&) {
    }
    resetStandInState();
    return 0;
}
