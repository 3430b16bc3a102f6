#include <cwchar>
#include <limits>

#include "common/Text.h"
#include "launch/HeapSize.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace heap {

double parsePercent(const std::wstring& value) {
    const wchar_t* begin = value.c_str();
    wchar_t* end = nullptr;
    double percent = std::wcstod(begin, &end);
    if (end == begin) return -1;
    return percent;
}

std::int32_t percentOfKb(std::uint64_t kb, double percent) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    double size = static_cast<double>(kb) * percent / 100;
    // A percentage of a very large memory can exceed 32 bits: clamp, don't overflow.
    if (size >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(size);
}

std::int32_t parseLimit(const std::wstring& value) {
    long long number = std::wcstoll(value.c_str(), nullptr, 10);
    if (number > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (number < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(number);
}

}  // namespace heap

void Properties::setMemoryCheckLimits(const std::wstring& value) {
    m_memoryCheckLimits = parseBoolean(value);
}

void Properties::setMemoryMaxAvailablePercent(const std::wstring& value) {
    m_memoryMaxSize = heap::percentOfKb(platform::physicalMemory().availableKb, heap::parsePercent(value));
}

void Properties::setMemoryInitAvailablePercent(const std::wstring& value) {
    m_memoryInitSize = heap::percentOfKb(platform::physicalMemory().availableKb, heap::parsePercent(value));
}

void Properties::setMemoryMaxTotalPercent(const std::wstring& value) {
    m_memoryMaxSize = heap::percentOfKb(platform::physicalMemory().totalKb, heap::parsePercent(value));
}

void Properties::setMemoryInitTotalPercent(const std::wstring& value) {
    m_memoryInitSize = heap::percentOfKb(platform::physicalMemory().totalKb, heap::parsePercent(value));
}

void Properties::setMemoryMaxUpperLimit(const std::wstring& value) { m_memoryMaxUpperLimit = heap::parseLimit(value); }
void Properties::setMemoryInitUpperLimit(const std::wstring& value) { m_memoryInitUpperLimit = heap::parseLimit(value); }
void Properties::setMemoryMaxLowerLimit(const std::wstring& value) { m_memoryMaxLowerLimit = heap::parseLimit(value); }
void Properties::setMemoryInitLowerLimit(const std::wstring& value) { m_memoryInitLowerLimit = heap::parseLimit(value); }

void Properties::setSyspropProcessId(const std::wstring& value) {
    if (!parseBoolean(value)) return;
    addJavaSystemProperty(L"-Dprocess.id=" + std::to_wstring(platform::processId()));
}
