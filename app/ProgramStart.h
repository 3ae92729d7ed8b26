#pragma once

#include "app/TApplication.h"
#include "base/EOutOfMemory.h"
#include "base/Exception.h"

#include <exception>
#include <functional>
#include <new>

// The program's start, one sequence for the program, its start-up benchmark and
// the tests that run in its frame.
namespace ProgramStart {

// Prepares the toolkit before the application object exists, reads the user's
// number format, then runs `body` inside the application frame (title, icon,
// look, accessibility, error report) and tears the frame down; gives body's
// exit code.
int RunInFrame(int& argc, char** argv, const std::function<int(TApplication&)>& body);

// Nothing catches an error before the loop runs: it is shown without an owner
// and ends the program with exit code 1.
int ReportStartupFailure(const Exception& error);

// The program: builds the main window into `reference` and runs the loop until
// quit. `beforeLoop` runs once the window exists, just before the loop starts.
template <class Form>
int Run(int& argc, char** argv, Form*& reference,
        const std::function<void(TApplication&)>& beforeLoop = {}) {
    return RunInFrame(argc, argv, [&](TApplication& application) {
        try {
            application.CreateMainWindow(reference);
        } catch (const Exception& error) {
            return ReportStartupFailure(error);
        } catch (const std::bad_alloc&) {
            return ReportStartupFailure(EOutOfMemory());
        } catch (const std::exception& error) {
            return ReportStartupFailure(Exception(AsciiToUtf16(error.what())));
        }
        if (beforeLoop) {
            beforeLoop(application);
        }
        application.RunEventLoop();
        return 0;
    });
}

} // namespace ProgramStart
