#pragma once
#include <utility>

// Makes an object that is never destroyed; hold it in a static reference. A System.exit
// from Java runs the exit handlers and static destructors while JVM threads still run
// and may still use launcher state, so such state must outlive every destructor.
template <typename T, typename... Args>
T& keptForProcess(Args&&... args) {
    return *new T(std::forward<Args>(args)...);
}
