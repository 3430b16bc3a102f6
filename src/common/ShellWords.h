#pragma once
#include <string>
#include <vector>

// Words of a text split the way a POSIX shell splits an unquoted word list: blanks
// (space, tab, line feed) separate words; single quotes keep everything literally;
// double quotes keep everything except that a backslash escapes $ ` " \ and line feed;
// outside quotes a backslash escapes the next character. A backslash before a line feed
// joins the lines, and a backslash at the very end stays a backslash, as in sh. Quoted
// and unquoted parts that touch form one word, and "" or '' alone is an empty word.
// Nothing is expanded: $, `, *, ? and # are ordinary characters.
struct ShellWords {
    enum class Status {
        complete,
        // A quote was left open: the text means nothing sure, so no word is given and
        // the caller reports the failure with the text's origin.
        unterminatedQuote,
    };
    Status status = Status::complete;
    std::vector<std::wstring> words;
};

ShellWords splitShellWords(const std::wstring& text);
