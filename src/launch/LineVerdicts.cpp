#include "launch/LineVerdicts.h"

#include "common/Text.h"
#include "settings/Properties.h"
#include "settings/PropertyKeys.h"

namespace {

// A line whose value the launcher does not keep: it sets nothing, so it overrides nothing.
bool keepsNothing(const ConfiguredLine& line, const platform::Disk& disk) {
    return (line.key == L"tovir.jvm.path" || line.key == L"tovir.java.home.path") &&
           !Properties::keepsSelectionPath(disk, line.value);
}

// In the order the passes applied them, the user's file after the .lap.
bool appliedAfter(const ConfiguredLine& later, const ConfiguredLine& earlier) {
    if (later.fromUserFile != earlier.fromUserFile) return !earlier.fromUserFile;
    return later.pass > earlier.pass || (later.pass == earlier.pass && later.line > earlier.line);
}

}  // namespace

std::wstring heapSizeKind(const ConfiguredLine& line) {
    if (line.effect != ConfiguredLine::Effect::addsOption) return std::wstring();
    return startsWith(line.value, L"-Xmx") || startsWith(line.value, L"-Xms") ? line.value.substr(0, 4)
                                                                               : std::wstring();
}

std::vector<LineVerdict> judgeLines(const std::vector<ConfiguredLine>& lines, const platform::Disk& disk) {
    std::vector<LineVerdict> verdicts(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ConfiguredLine& earlier = lines[i];
        if (earlier.effect != ConfiguredLine::Effect::setsKey) continue;
        verdicts[i].keptNothing = keepsNothing(earlier, disk);
        const std::optional<KeyTraits> traits = propertyKeyTraits(earlier.key);
        if ((traits && traits->repeatable) || verdicts[i].keptNothing) continue;
        for (std::size_t j = 0; j < lines.size(); ++j) {
            const ConfiguredLine& later = lines[j];
            if (later.effect == ConfiguredLine::Effect::setsKey && later.key == earlier.key &&
                appliedAfter(later, earlier) && !keepsNothing(later, disk))
                verdicts[i].overriddenBy = j;
        }
    }
    // A heap size of the user's file replaces every earlier one of its kind, which then
    // never reaches the VM (the plan keeps one of each, the user's last).
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::wstring kind = heapSizeKind(lines[i]);
        if (kind.empty()) continue;
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (!lines[j].fromUserFile || heapSizeKind(lines[j]) != kind) continue;
            verdicts[i].replacedBy = j;
            break;
        }
    }
    return verdicts;
}
