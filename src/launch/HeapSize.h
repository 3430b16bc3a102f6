#pragma once
#include <cstdint>
#include <string>

// The arithmetic of heap sizing, apart from the settings so it can be tested alone.
namespace heap {

// The value read as a stream reads a double ("50%" reads 50); -1 when nothing reads.
double parsePercent(const std::wstring& value);

// percent (clamped to 0..100) of kb, truncated, clamped to the largest 32-bit size.
std::int32_t percentOfKb(std::uint64_t kb, double percent);

// Base-10 integer as wcstol reads it, saturated to 32 bits.
std::int32_t parseLimit(const std::wstring& value);

}  // namespace heap
