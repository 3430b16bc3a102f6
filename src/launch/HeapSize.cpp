#include "launch/HeapSize.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/Text.h"
#include "platform/platform.h"
#include "settings/Properties.h"

namespace heap {

namespace {

constexpr std::int32_t largestSize = std::numeric_limits<std::int32_t>::max();

std::int32_t withinLimits(Bounds bounds) {
    std::int32_t value = bounds.size > bounds.lower ? bounds.size : bounds.lower;
    return value >= bounds.upper ? bounds.upper : value;
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool isStreamSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

// The characters a stream would take for a double, as plain ASCII; empty when the
// stream would fail.
std::string numberText(const std::wstring& value) {
    size_t i = 0;
    while (i < value.size() && isStreamSpace(value[i])) ++i;
    std::string text;
    if (i < value.size() && (value[i] == L'+' || value[i] == L'-')) text += static_cast<char>(value[i++]);
    bool mantissa = false;
    bool point = false;
    for (; i < value.size(); ++i) {
        if (isDigit(value[i])) mantissa = true;
        else if (value[i] == L'.' && !point) point = true;
        else break;
        text += static_cast<char>(value[i]);
    }
    if (!mantissa) return std::string();
    if (i < value.size() && (value[i] == L'e' || value[i] == L'E')) {
        // The stream takes the exponent mark and its sign even when no digit follows,
        // and then fails as a whole.
        text += 'e';
        ++i;
        if (i < value.size() && (value[i] == L'+' || value[i] == L'-')) text += static_cast<char>(value[i++]);
        bool exponent = false;
        for (; i < value.size() && isDigit(value[i]); ++i, exponent = true) text += static_cast<char>(value[i]);
        if (!exponent) return std::string();
    }
    return text;
}

}  // namespace

double parsePercent(const std::wstring& value) {
    const std::string text = numberText(value);
    if (text.empty()) return -1;
    double percent = std::strtod(text.c_str(), nullptr);
    if (std::isinf(percent)) return -1;
    return percent;
}

std::int32_t percentOfKb(std::uint64_t kb, double percent) {
    if (!(percent >= 0)) percent = 0;
    if (percent > 100) percent = 100;
    double size = static_cast<double>(kb) * percent / 100;
    // A percentage of a very large memory can exceed 32 bits: clamp, don't overflow.
    if (size >= static_cast<double>(largestSize)) return largestSize;
    return static_cast<std::int32_t>(size);
}

std::int32_t parseLimit(const std::wstring& value) {
    long long number = std::wcstoll(value.c_str(), nullptr, 10);
    if (number > largestSize) return largestSize;
    if (number < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(number);
}

std::uint32_t cap(bool checkLimits, std::uint32_t largestFreeBlockKb) {
    if (!checkLimits) return largestSize;
    std::uint32_t free = largestFreeBlockKb - addressReserveKb;
    return free > static_cast<std::uint32_t>(largestSize) ? largestSize : free;
}

Sizes finalSizes(Bounds maximum, Bounds initial, std::uint32_t cap) {
    const std::int32_t max = withinLimits(maximum);
    Sizes sizes{};
    // The cap never exceeds 2147483647, so a signed comparison is exact for every
    // non-negative size; a negative maximum stays negative and gives no option.
    sizes.maximum = max > static_cast<std::int32_t>(cap) ? static_cast<std::int32_t>(cap) : max;
    const std::int32_t init = withinLimits(initial);
    sizes.initial = init < sizes.maximum ? init : sizes.maximum;
    return sizes;
}

std::wstring maximumOption(std::int32_t kb) {
    return kb > 0 ? L"-Xmx" + std::to_wstring(kb) + L"k" : std::wstring();
}

std::wstring initialOption(std::int32_t kb) {
    return kb > 0 ? L"-Xms" + std::to_wstring(kb) + L"k" : std::wstring();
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

void Properties::addHeapSizeOptions() {
    // The free block is measured only when it is used: the walk is not free.
    const std::uint32_t cap =
        heap::cap(m_memoryCheckLimits, m_memoryCheckLimits ? platform::largestFreeAddressBlock() : 0);
    const heap::Sizes sizes =
        heap::finalSizes({m_memoryMaxSize, m_memoryMaxLowerLimit, m_memoryMaxUpperLimit},
                         {m_memoryInitSize, m_memoryInitLowerLimit, m_memoryInitUpperLimit}, cap);
    m_memoryMaxSize = sizes.maximum;
    m_memoryInitSize = sizes.initial;
    for (const std::wstring& option : {heap::maximumOption(m_memoryMaxSize), heap::initialOption(m_memoryInitSize)})
        if (!option.empty()) addJavaSystemProperty(option);
}
