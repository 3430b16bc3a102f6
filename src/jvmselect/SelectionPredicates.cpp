#include "jvmselect/SelectionPredicates.h"

#include "common/Guard.h"
#include "common/Messages.h"
#include "jvmselect/JavaVersion.h"
#include "settings/Properties.h"

bool isJavaBundlePreferred(const Properties& properties) {
    const std::wstring& bundle = properties.getCustomJavaBundle();
    return bundle == L"prefer_jre" || bundle == L"prefer_sdk";
}

bool isJavaBundleRequired(const Properties& properties) {
    const std::wstring& bundle = properties.getCustomJavaBundle();
    return bundle == L"require_jre" || bundle == L"require_sdk";
}

bool isBinJvmDirRequired(const Properties& properties) {
    const std::wstring& type = properties.getCustomBinJvmDir();
    return type == L"require_client" || type == L"require_server";
}

bool isAtLeastMinVersion(const Properties& properties, const std::wstring& version) {
    return guarded(msg::checkingMinVersion, [&] {
        const std::wstring& minimum = properties.getMinJavaVersion();
        return minimum.empty() || compareJavaVersions(version, minimum) >= 0;
    });
}

bool isAtMostMaxVersion(const Properties& properties, const std::wstring& version) {
    return guarded(msg::checkingMaxVersion, [&] {
        const std::wstring& maximum = properties.getMaxJavaVersion();
        return maximum.empty() || compareJavaVersions(version, maximum) <= 0;
    });
}
