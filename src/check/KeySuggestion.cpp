#include "check/KeySuggestion.h"

#include <algorithm>
#include <map>

#include "common/Text.h"
#include "settings/PropertyKeys.h"

namespace {

constexpr wchar_t keyPrefix[] = L"tovir";
constexpr std::size_t keyPrefixLength = 5;

// Edits allowed between a name and a key: at most three, and at most a third of what
// follows "tovir." in the key.
std::size_t allowedEdits(const std::wstring& key) {
    const std::size_t rest = key.size() - std::min(key.size(), keyPrefixLength + 1);
    return std::min<std::size_t>(3, rest / 3);
}

}  // namespace

// Lowrance and Wagner's algorithm: row i of the table holds the distances of a's first
// i characters; lastRowOf remembers, per character, the last row in which a had it, so
// that a swap across edited characters is found too.
std::size_t editDistance(const std::wstring& a, const std::wstring& b) {
    const std::size_t rows = a.size() + 2;
    const std::size_t columns = b.size() + 2;
    const std::size_t infinity = a.size() + b.size();
    std::vector<std::size_t> table(rows * columns);
    auto at = [&](std::size_t row, std::size_t column) -> std::size_t& { return table[row * columns + column]; };
    at(0, 0) = infinity;
    for (std::size_t i = 0; i <= a.size(); ++i) {
        at(i + 1, 0) = infinity;
        at(i + 1, 1) = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        at(0, j + 1) = infinity;
        at(1, j + 1) = j;
    }
    std::map<wchar_t, std::size_t> lastRowOf;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t lastMatchColumn = 0;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const auto found = lastRowOf.find(b[j - 1]);
            const std::size_t swapRow = found == lastRowOf.end() ? 0 : found->second;
            const std::size_t swapColumn = lastMatchColumn;
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            if (cost == 0) lastMatchColumn = j;
            at(i + 1, j + 1) = std::min({at(i, j) + cost, at(i + 1, j) + 1, at(i, j + 1) + 1,
                                         at(swapRow, swapColumn) + (i - swapRow - 1) + 1 + (j - swapColumn - 1)});
        }
        lastRowOf[a[i - 1]] = i;
    }
    return at(a.size() + 1, b.size() + 1);
}

std::wstring nearestKey(const std::wstring& name, const std::vector<std::wstring>& keys) {
    std::wstring lowered = name;
    toLowerAscii(lowered);
    if (!startsWith(lowered, keyPrefix) || std::find(keys.begin(), keys.end(), name) != keys.end())
        return std::wstring();
    const std::wstring* best = nullptr;
    std::size_t bestDistance = 0;
    for (const std::wstring& key : keys) {
        const std::size_t distance = editDistance(lowered, key);
        if (distance > allowedEdits(key) || (best && distance >= bestDistance)) continue;
        best = &key;
        bestDistance = distance;
    }
    return best ? *best : std::wstring();
}

std::wstring suggestKey(const std::wstring& name) {
    return nearestKey(name, propertyKeyNames());
}
