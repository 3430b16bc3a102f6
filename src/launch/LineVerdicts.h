#pragma once
// Which configured lines the launch keeps and which it ignores, and why: a later line
// that sets the same key wins, a JVM path or Java home that finds nothing is not kept,
// and a heap size of the user's options file replaces the earlier ones of its kind.
// tovir-check renders these verdicts for every line; the load has already acted on them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Disk.h"

// A line as the load applied it, in the order read: the .lap's lines, then the user's
// options file's.
struct ConfiguredLine {
    enum class Effect { nothing, setsKey, addsOption };
    bool fromUserFile = false;
    std::int32_t line = 0;
    int pass = 0;  // the pass that applied it, from 1; 0: not applied
    Effect effect = Effect::nothing;
    std::wstring key;    // setsKey: the key
    std::wstring value;  // setsKey: its value; addsOption: the option
};

struct LineVerdict {
    bool keptNothing = false;                 // a JVM path or Java home whose path finds nothing
    std::optional<std::size_t> overriddenBy;  // the line that sets the same key later and wins
    std::optional<std::size_t> replacedBy;    // the user's heap size that replaces this one
};

// One verdict per line, in the same order.
std::vector<LineVerdict> judgeLines(const std::vector<ConfiguredLine>& lines, const platform::Disk& disk);

// The heap size an option line sets: "-Xmx", "-Xms", or empty for any other line.
std::wstring heapSizeKind(const ConfiguredLine& line);
