#pragma once
#include <utility>

#include "common/Failure.h"

// The guard helpers: each guarded operation wraps its body once. A failure inside
// becomes a ReportedFailure carrying its final text and is thrown on; a ReportedFailure
// from an inner guard passes unchanged, so the innermost context wins.

// Any other failure is reported with the fixed context message.
template <typename Body>
auto guarded(const wchar_t* context, Body&& body) -> decltype(body()) {
    try {
        return std::forward<Body>(body)();
    } catch (const ReportedFailure&) {
        throw;
    } catch (...) {
        throw reportedFailure(context);
    }
}

// As guarded, but a thrown failure message is reported as it stands.
template <typename Body>
auto guardedReporting(const wchar_t* context, Body&& body) -> decltype(body()) {
    try {
        return std::forward<Body>(body)();
    } catch (const ReportedFailure&) {
        throw;
    } catch (const FailureMessage& message) {
        throw reportedFailure(message);
    } catch (...) {
        throw reportedFailure(context);
    }
}

// Any failure not yet reported is reported with the default error text alone.
template <typename Body>
auto guardedDefault(Body&& body) -> decltype(body()) {
    try {
        return std::forward<Body>(body)();
    } catch (const ReportedFailure&) {
        throw;
    } catch (...) {
        throw reportedDefaultFailure();
    }
}
