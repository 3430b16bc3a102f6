#include "jvmselect/JVMSearch.h"

#include <algorithm>
#include <string>

#include "common/Guard.h"
#include "common/Messages.h"
#include "common/Text.h"
#include "platform/JVMDiscovery.h"
#include "platform/JVMLibrary.h"
#include "settings/Properties.h"

JVMSearch jvmSearch(const Properties& properties) {
    return guardedReporting(msg::readingSearchSetting, [&] {
        std::wstring word = properties.getJvmSearch();
        toLowerAscii(word);
        if (word.empty() || word == L"fallback") return JVMSearch::fallback;
        if (word == L"classic") return JVMSearch::classic;
        if (word == L"all") return JVMSearch::all;
        throw FailureMessage(msg::searchSettingIncorrect);
    });
}

JVMPreference jvmPreference(const Properties& properties) {
    return guardedReporting(msg::readingPreferenceSetting, [&] {
        std::wstring word = properties.getJvmPrefer();
        if (word.empty()) word = platform::defaultJvmPreference;
        toLowerAscii(word);
        if (word == L"default") return JVMPreference::systemDefault;
        if (word == L"highest") return JVMPreference::highest;
        throw FailureMessage(msg::preferenceSettingIncorrect);
    });
}

bool arePreReleasesAllowed(const Properties& properties) {
    return guardedReporting(msg::readingPrereleaseSetting, [&] {
        std::wstring word = properties.getJvmPrerelease();
        toLowerAscii(word);
        if (word.empty() || word == L"refuse") return false;
        if (word == L"allow") return true;
        throw FailureMessage(msg::prereleaseSettingIncorrect);
    });
}

void removeForeignJvms(std::vector<JVMCandidate>& candidates, SelectionTrace* trace) {
    guarded(msg::leavingOutOtherWidths, [&] {
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&](const JVMCandidate& c) {
                                            const std::wstring mismatch = platform::jvmLibraryMismatch(c.getJvmPath());
                                            if (!mismatch.empty() && trace) trace->reject(c, {RejectionKind::foreignLibrary, mismatch});
                                            return !mismatch.empty();
                                        }),
                         candidates.end());
    });
}
