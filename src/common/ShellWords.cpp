#include "common/ShellWords.h"

#include "common/Text.h"

namespace {

// Characters that a backslash escapes inside double quotes; before any other the
// backslash is kept.
bool escapableInDoubleQuotes(wchar_t c) {
    return c == L'$' || c == L'`' || c == L'"' || c == L'\\' || c == L'\n';
}

class Splitter {
public:
    explicit Splitter(const std::wstring& text) : m_text(text) {}

    ShellWords run() {
        ShellWords result;
        while (m_at < m_text.size()) {
            const wchar_t c = m_text[m_at];
            if (isBlank(c)) {
                endWord(result);
                ++m_at;
            } else if (c == L'\'') {
                if (!singleQuoted()) return unterminated();
            } else if (c == L'"') {
                if (!doubleQuoted()) return unterminated();
            } else if (c == L'\\') {
                escaped();
            } else {
                take(c);
            }
        }
        endWord(result);
        return result;
    }

private:
    static ShellWords unterminated() { return {ShellWords::Status::unterminatedQuote, {}}; }

    void take(wchar_t c) {
        m_word += c;
        m_inWord = true;
        ++m_at;
    }

    void endWord(ShellWords& result) {
        if (!m_inWord) return;
        result.words.push_back(m_word);
        m_word.clear();
        m_inWord = false;
    }

    // After the opening quote: everything up to the closing one, literally.
    bool singleQuoted() {
        const auto close = m_text.find(L'\'', m_at + 1);
        if (close == std::wstring::npos) return false;
        m_word.append(m_text, m_at + 1, close - m_at - 1);
        m_inWord = true;
        m_at = close + 1;
        return true;
    }

    bool doubleQuoted() {
        m_inWord = true;
        for (++m_at; m_at < m_text.size(); ++m_at) {
            const wchar_t c = m_text[m_at];
            if (c == L'"') {
                ++m_at;
                return true;
            }
            if (c == L'\\' && m_at + 1 < m_text.size() && escapableInDoubleQuotes(m_text[m_at + 1])) {
                ++m_at;
                if (m_text[m_at] != L'\n') m_word += m_text[m_at];
            } else {
                m_word += c;
            }
        }
        return false;
    }

    void escaped() {
        if (m_at + 1 == m_text.size()) {
            take(L'\\');
            return;
        }
        const wchar_t next = m_text[m_at + 1];
        ++m_at;
        if (next == L'\n') {
            ++m_at;  // a joined line adds nothing, not even a word boundary
            return;
        }
        take(next);
    }

    const std::wstring& m_text;
    std::size_t m_at = 0;
    std::wstring m_word;
    bool m_inWord = false;
};

}  // namespace

ShellWords splitShellWords(const std::wstring& text) { return Splitter(text).run(); }
