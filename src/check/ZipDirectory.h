#pragma once
// The entry names of a zip file, such as a jar, read from its central directory alone:
// nothing is decompressed, and a jar of any size costs only its directory.
#include <cstdio>
#include <string>
#include <vector>

enum class ZipRead { done, notAZip, readError };

// Appends the names as stored (a jar stores UTF-8), in directory order. The end record
// is found behind any archive comment, ZIP64 end records are followed, and the
// directory is located from the end record back, as the VM does, so bytes before
// the archive (a self-extracting stub) do not matter.
ZipRead readZipEntryNames(std::FILE* file, std::vector<std::string>& names);
