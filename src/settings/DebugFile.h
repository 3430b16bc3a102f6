#pragma once
#include <string>

// The bytes of one debug record: each character below 256 as that byte (Latin-1), any
// other, and every control character but tab, as '?', then a line feed. A character Latin-1 cannot hold must not cut the
// record, or the next record would run on in its line.
std::string debugRecordBytes(const std::wstring& record);

// Appends one record: open, append, close. Never fails the launch.
void appendToDebugFile(const std::wstring& path, const std::wstring& record);
