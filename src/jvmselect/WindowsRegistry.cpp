#include "jvmselect/WindowsRegistry.h"

#include "common/Guard.h"
#include "jvmselect/JVMCandidate.h"
#include "platform/platform.h"

namespace {

const wchar_t registryContext[] = L"Error getting JVM paths from registry.";

}  // namespace

void WindowsRegistry::addJdkCandidates(std::vector<JVMCandidate>& candidates) {
    guardedReporting(registryContext,
                     [&] { addCandidates(L"SOFTWARE\\JavaSoft\\Java Development Kit", L"sdk", candidates); });
}

void WindowsRegistry::addJreCandidates(std::vector<JVMCandidate>& candidates) {
    guardedReporting(registryContext,
                     [&] { addCandidates(L"SOFTWARE\\JavaSoft\\Java Runtime Environment", L"jre", candidates); });
}

std::wstring WindowsRegistry::readLocalMachineString(const std::wstring& subkeyPath, const std::wstring& valueName) {
    return guardedReporting(registryContext,
                            [&] { return platform::RegistryKey(subkeyPath).stringValue(valueName); });
}

void WindowsRegistry::addCandidates(const std::wstring& rootKey, const wchar_t* bundle,
                                    std::vector<JVMCandidate>& candidates) {
    // A missing key or a failed enumeration only means fewer candidates.
    platform::RegistryKey root(rootKey);
    std::wstring version;
    for (std::uint32_t index = 0; root.subkeyName(index, version); ++index) {
        if (version.empty()) continue;
        const std::wstring javaHome = readLocalMachineString(rootKey + L"\\" + version, L"JavaHome");
        if (javaHome.empty()) continue;
        JVMCandidate candidate;
        candidate.setJavaBundle(bundle);
        candidate.setJavaHomePath(javaHome);
        candidate.setVersion(version);
        candidates.push_back(candidate);
    }
}
