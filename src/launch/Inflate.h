#pragma once
// Raw deflate data (RFC 1951), as a zip entry holds it, made whole again: enough for a
// jar's manifest, with the output bounded so that a small entry cannot grow without end.
#include <cstddef>
#include <string>

enum class InflateResult { done, tooLarge, damaged };

// Appends what the data holds to out; tooLarge as soon as it would pass maxSize bytes.
InflateResult inflateRaw(const std::string& in, std::size_t maxSize, std::string& out);
