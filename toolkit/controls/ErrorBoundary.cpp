#include "toolkit/controls/ErrorBoundary.h"

#include "base/EOutOfMemory.h"

#include <cstdio>
#include <exception>
#include <new>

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

void ReportCaught(Reporter reporter) noexcept {
    try {
        try {
            throw;
        } catch (const Exception& error) {
            reporter(error);
        } catch (const std::bad_alloc&) {
            reporter(EOutOfMemory());
        } catch (const std::exception& error) {
            reporter(Exception(AsciiToUtf16(error.what())));
        } catch (...) {
            reporter(Exception(AsciiToUtf16("Unknown error")));
        }
    } catch (...) {
        // Neither the report nor its text may throw on: not even the text
        // could be made, or the reporter failed.
    }
}

} // namespace ErrorBoundary
