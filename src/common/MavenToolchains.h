#pragma once
// The JDK homes that a Maven toolchains file (~/.m2/toolchains.xml) declares. The file is
// read by a small reader of the XML such files are written in, not by a general parser:
// elements, text, character and the five predefined entity references, CDATA sections,
// comments and processing instructions. A document type declaration is refused, so no
// entity is ever defined, let alone expanded.
#include <cstddef>
#include <string>
#include <vector>

// How much of a toolchains file is read: a real one holds a few kilobytes. A longer file
// gives no homes, since its end is not read.
constexpr std::size_t toolchainsFileLimit = 1024 * 1024;

// The jdkHome of each toolchain of type jdk, in the file's order:
// <toolchains><toolchain><type>jdk</type>...<configuration><jdkHome>HOME</jdkHome>, with
// blanks around the type and the home dropped, as Maven drops them, read as UTF-8 (a byte
// that starts no UTF-8 sequence as the character of its value). None at all when the
// content is not well-formed, declares a document type, or is not a toolchains file.
std::vector<std::wstring> toolchainJdkHomes(const std::string& content);

// The value with each ${env.NAME} replaced by the variable's value, as Maven expands the
// file; a reference to a variable that lookup gives as empty stays as written.
std::wstring withEnvironmentReferences(const std::wstring& value, std::wstring (*lookup)(const std::wstring&));
