#pragma once
// "Did you mean ...?" for a misspelt launcher key.
#include <cstddef>
#include <string>
#include <vector>

// The Damerau-Levenshtein distance: insertions, deletions, substitutions and swaps of
// two adjacent characters each count as one edit, with no limit on how often a part
// of the text is edited.
std::size_t editDistance(const std::wstring& a, const std::wstring& b);

// The key nearest to a name that begins with the key prefix "tovir" in any case but is
// no key: at most three edits away, and at most a third of the key's length after the
// prefix, so that a short fragment suggests nothing. Letter case is not counted, because
// "Tovir.Main.Class" is meant as "tovir.main.class". Ties go to the first key in the
// list. Empty for a key itself, for a name without the prefix and beyond the cut-off.
std::wstring nearestKey(const std::wstring& name, const std::vector<std::wstring>& keys);

// nearestKey among the launcher's own keys.
std::wstring suggestKey(const std::wstring& name);
