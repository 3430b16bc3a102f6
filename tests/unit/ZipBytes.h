#pragma once
// Zip files made byte by byte for the tests: entries without content, laid out as the
// format describes, so each test shows the layout it needs.
#include <string>
#include <vector>

struct ZipLayout {
    std::string before;    // bytes in front of the archive, as a self-extracting stub has
    std::string comment;   // the archive comment, after the end record
    std::string after;     // bytes after the comment
    bool zip64 = false;    // ZIP64 end records, and an end record that refers to them
};

std::string zipBytes(const std::vector<std::string>& names, const ZipLayout& layout = {});
