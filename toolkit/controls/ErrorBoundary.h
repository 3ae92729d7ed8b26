#pragma once

#include "base/Exception.h"

// No exception may cross Qt's own frames, so every place where a component hands
// control to program code (an event handler, a decode during paint) runs it
// through RunGuarded. An escaping error goes to the reporter that the
// application frame installs, and the rest of that message's handling is skipped.
namespace ErrorBoundary {

using Reporter = void (*)(const Exception& error);

void SetReporter(Reporter reporter);
// Hands the error to the installed reporter; without one, names it on standard error.
void Report(const Exception& error) noexcept;

// Called inside a catch block: hands the error in flight to `reporter` as an
// Exception. A program error goes as it is, running out of memory as
// EOutOfMemory, any other exception as an Exception with its text.
void ReportCaught(Reporter reporter) noexcept;

// Returns false when the handling failed (and was reported to `reporter`).
template <class Handling>
bool RunGuarded(Handling&& handling, Reporter reporter = &Report) noexcept {
    try {
        handling();
        return true;
    } catch (...) {
        ReportCaught(reporter);
    }
    return false;
}

} // namespace ErrorBoundary
