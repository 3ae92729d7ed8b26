#pragma once

#include "base/Exception.h"

#include <exception>
#include <new>

// No exception may cross Qt's own frames, so every place where a component hands
// control to program code (an event handler, a decode during paint) runs it
// through RunGuarded. An escaping error goes to the reporter that the
// application frame installs, and the rest of that message's handling is skipped.
namespace ErrorBoundary {

using Reporter = void (*)(const Exception& error);

void SetReporter(Reporter reporter);
void Report(const Exception& error) noexcept;
void ReportForeign(const char* what) noexcept;
void ReportOutOfMemory() noexcept;

// Returns false when the handling failed (and was reported).
template <class Handling> bool RunGuarded(Handling&& handling) noexcept {
    try {
        handling();
        return true;
    } catch (const Exception& error) {
        Report(error);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
    } catch (const std::exception& error) {
        ReportForeign(error.what());
    } catch (...) {
        ReportForeign("Unknown error");
    }
    return false;
}

} // namespace ErrorBoundary
