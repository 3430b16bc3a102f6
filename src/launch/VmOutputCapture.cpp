#include "launch/VmOutputCapture.h"

#include "platform/platform.h"

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

void VmOutputCapture::append(const std::string& text) {
    m_text += text;
    // Trimmed in steps, not on every call: the copy stays bounded at little cost.
    if (m_text.size() > 2 * keptLength) {
        m_text.erase(0, m_text.size() - keptLength);
        m_cut = true;
    }
}

void VmOutputCapture::clear() {
    m_text.clear();
    m_cut = false;
}

std::wstring VmOutputCapture::line() const {
    std::size_t begin = 0;
    bool cut = m_cut;
    if (m_text.size() > keptLength) {
        begin = m_text.size() - keptLength;
        cut = true;
    }
    if (cut) {
        // A line whose start was dropped is left out, unless it is the only one.
        const std::size_t lineEnd = m_text.find('\n', begin);
        if (lineEnd != std::string::npos && lineEnd + 1 < m_text.size()) begin = lineEnd + 1;
    }
    std::string line;
    bool space = false;
    for (std::size_t i = begin; i < m_text.size(); ++i) {
        if (isSpace(m_text[i])) {
            space = !line.empty();
            continue;
        }
        if (space) line += ' ';
        space = false;
        line += m_text[i];
    }
    return platform::fromVmText(line);
}
