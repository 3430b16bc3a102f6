#pragma once
// Where a class that the class path does not hold (launch/VmClassPath.h) most likely is.
#include <optional>
#include <string>
#include <vector>

#include "launch/VmClassPath.h"

// A class that the class path holds in a form the VM does not load: a jar entry whose
// name differs only in ASCII case, or one below a folder named "classes" of a jar
// ("BOOT-INF/classes/com/x/Main.class"), which a person most likely meant.
struct ClassNearMiss {
    enum class Kind { otherCase, inJarFolder } kind;
    std::wstring element;    // the jar, ClassPathElement::element
    std::wstring entry;      // the entry that holds it, as stored
    std::wstring className;  // otherCase: the class's real name, with "." between packages
};

// The first near miss in class-path order; within a jar, another case before a folder.
std::optional<ClassNearMiss> findClassNearMiss(const std::vector<ClassPathElement>& classPath, const std::wstring& className);

// A class that a jar holds inside a jar of the class path (Spring Boot's
// "BOOT-INF/lib/x.jar"), which the VM does not look into either.
struct NestedJarClass {
    std::wstring element;    // the outer jar, ClassPathElement::element
    std::wstring nestedJar;  // the entry of the jar that holds the class
};

// The first in class-path order. Only jars stored whole are read, in place; a
// compressed nested jar is not looked into.
std::optional<NestedJarClass> findClassInNestedJar(const std::vector<ClassPathElement>& classPath,
                                                   const std::wstring& className);
