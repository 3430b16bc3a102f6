#pragma once
// The class path as the VM's application class loader reads it (URLClassPath): the
// elements of the class-path option in order, each jar followed at once by the jars and
// folders its manifest Class-Path names (relative to that jar, recursively), every one
// opened once; a multi-release jar holds a class first below META-INF/versions/<n>/,
// from the VM's feature release down to 9. What the check says of a class is looked up
// in this model and no other.
#include <optional>
#include <string>
#include <vector>

enum class ElementKind { folder, jar, missing, unreadable };

struct ClassPathElement {
    std::wstring element;  // as it stands in the class path; as opened when a manifest named it
    std::wstring namedBy;  // the jar whose manifest Class-Path named it; empty: the class-path option
    std::wstring path;     // as opened: made real, or resolved against the naming jar
    ElementKind kind = ElementKind::missing;  // unreadable: no zip, or a folder named without a final "/"
    bool multiRelease = false;
};

// The elements of a class-path value, split at this system's list separator. An
// empty element stays empty: the VM reads it as the current folder.
std::vector<std::wstring> splitClassPath(const std::wstring& value);

// The path a manifest Class-Path word names, as a URL relative to the jar that holds it:
// "/" between its parts, ".." and "." taken away, %XX decoded; a final "/" (a folder) is
// kept as a final separator. None for a URL of another scheme than file, which the
// class loader ignores.
std::optional<std::wstring> resolveClassPathUrl(const std::wstring& jarPath, const std::wstring& url);

// Every element the VM opens, in the order it opens them. Relative elements are relative
// to the current folder, as for the VM.
std::vector<ClassPathElement> readVmClassPath(const std::vector<std::wstring>& classPath);

// "a.b.C" (or "a/b/C") as "a/b/C.class" with the given separator.
std::wstring classFileName(const std::wstring& className, wchar_t separator);

struct SearchedElement {
    std::wstring element;  // ClassPathElement::element
    ElementKind kind;
    bool holdsClass;
    std::wstring namedBy;  // ClassPathElement::namedBy
    std::wstring entry;    // holdsClass: the entry or file that holds it, when versioned
};

struct ClassLookup {
    std::wstring className;
    // Every element in class-path order up to the first that holds the class, or all.
    std::vector<SearchedElement> searched;

    bool found() const { return !searched.empty() && searched.back().holdsClass; }
};

// Looks for the class (with "." or "/" between package names) as a .class file below
// each folder, and as an entry of each jar, whose central directory alone is read, for a
// VM of this feature release (0: unknown, no versioned entry is looked for).
ClassLookup findClass(const std::vector<ClassPathElement>& classPath, const std::wstring& className,
                      int featureRelease);

// The class-file major version of the class that the lookup found (61 for Java 17); none
// when it found none or its first bytes cannot be read. The lookup must be of this
// class path.
std::optional<int> foundClassFileVersion(const std::vector<ClassPathElement>& classPath, const ClassLookup& lookup);
