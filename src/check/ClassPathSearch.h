#pragma once
// Whether a class is in a class path, looked up as the VM's application class loader
// would: folders and jar files, in order, the first that holds the class wins.
#include <string>
#include <vector>

enum class ElementKind { folder, jar, missing, unreadable };

struct SearchedElement {
    std::wstring element;  // as it stands in the class path
    ElementKind kind;      // unreadable: a file that is no zip, or that cannot be read
    bool holdsClass;
};

struct ClassLookup {
    std::wstring className;
    // Every element in class-path order up to the first that holds the class, or all.
    std::vector<SearchedElement> searched;

    bool found() const { return !searched.empty() && searched.back().holdsClass; }
};

// The elements of a class-path value, split at this system's list separator. An
// empty element stays empty: the VM reads it as the current folder.
std::vector<std::wstring> splitClassPath(const std::wstring& value);

// Looks for the class (with "." or "/" between package names) as a .class file below
// each folder, and as an entry of each jar, whose central directory alone is read.
// Relative elements are relative to the current folder, as for the VM.
ClassLookup findClass(const std::vector<std::wstring>& classPath, const std::wstring& className);
