#pragma once
#include <cstddef>
#include <string>

// A copy of what the VM printed while it was being created, for the failure text. Only
// the end is kept: the VM prints its reason last, and logging may print much before it.
class VmOutputCapture {
public:
    // At most this many bytes of the end of the output make the reason.
    static constexpr std::size_t keptLength = 1024;

    VmOutputCapture() = default;
    virtual ~VmOutputCapture() = default;

    void append(const std::string& text);
    void clear();

    // The kept output as one line: every run of blanks and line ends is one space, with
    // none at either end. When earlier output was dropped, the line starts with the
    // first whole line of what is kept, if there is one.
    std::wstring line() const;

private:
    std::string m_text;
    bool m_cut = false;
};
