#pragma once
#include <string>
#include <vector>

class Properties;

// The class-path text of the configured jars folders, in the order they were applied:
// the list separator before every jar path.
std::wstring jarsInClasspath(const std::vector<std::wstring>& folders);

// The library-path text of the configured folders: the list separator before each.
std::wstring libraryPathOf(const std::vector<std::wstring>& folders);

// Stores both texts in the settings, where the debug record and the options read them.
void prepareClassPathAndLibraryPath(Properties& properties);

bool isClassPathOption(const std::wstring& text);
bool isLibraryPathOption(const std::wstring& text);

// Extends every user class-path and library-path option by the texts, or appends one
// option for each text that no user option took. An option gets no empty element: the
// JVM would read it as the current folder.
void addClassPathAndLibraryPathOptions(Properties& properties);
