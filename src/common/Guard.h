#pragma once
#include <string>
#include <utility>

#include "startup/FailureReport.h"

// A failure message: the only type our code throws, always thrown by value.
using FailureMessage = std::wstring;

// Runs body; any failure is shown with the fixed context message.
template <typename Body>
auto guarded(const wchar_t* context, Body&& body) -> decltype(body()) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        showErrorAndExit(context);
    }
}

// As guarded, but a thrown failure message is shown as it stands.
template <typename Body>
auto guardedReporting(const wchar_t* context, Body&& body) -> decltype(body()) {
    try {
        return std::forward<Body>(body)();
    } catch (const FailureMessage& message) {
        showErrorAndExit(message);
    } catch (...) {
        showErrorAndExit(context);
    }
}

// Any failure shows the default error text alone.
template <typename Body>
auto guardedDefault(Body&& body) -> decltype(body()) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        showDefaultErrorAndExit();
    }
}
