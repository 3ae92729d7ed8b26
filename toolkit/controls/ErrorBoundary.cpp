#include "toolkit/controls/ErrorBoundary.h"

#include "base/EOutOfMemory.h"

#include <cstdio>

namespace ErrorBoundary {
namespace {
Reporter installedReporter = nullptr;
}

void SetReporter(Reporter reporter) {
    installedReporter = reporter;
}

void Report(const Exception& error) noexcept {
    if (installedReporter == nullptr) {
        // Only reachable before the frame exists (tests of single components).
        std::fprintf(stderr, "unreported error: %s\n", error.ClassName());
        return;
    }
    try {
        installedReporter(error);
    } catch (...) {
        // The report itself must never throw into Qt.
    }
}

void ReportForeign(const char* what) noexcept {
    try {
        Report(Exception(AsciiToUtf16(what)));
    } catch (...) {
    }
}

void ReportOutOfMemory() noexcept {
    try {
        Report(EOutOfMemory());
    } catch (...) {
        // Not even the report's text could be made.
    }
}

} // namespace ErrorBoundary
