#pragma once

#include "app/TApplication.h"

#include <functional>

class QWidget;

// The program's start-up, one sequence for the program, its start-up benchmark
// and the tests that run in its frame; ProgramStart.cpp reads top to bottom.
namespace ProgramStart {

using FrameBody = std::function<int(TApplication&)>;
using MainWindowMaker = std::function<QWidget*()>;
using BeforeShow = std::function<void(TApplication&)>;

// Sets Qt's start environment, reads the user's number format, opens the
// application frame (title, icon, look, accessibility, error report), runs
// `body` in it and takes the frame down; gives body's exit code, or 1 when the
// program cannot start on this screen.
int RunInFrame(int& argc, char** argv, const FrameBody& body);

// The program in its frame: makes the main window, shows it as the start
// request asks and runs the event loop until quit; gives 0. An error while the
// window is made is shown in the start-up failure box and gives 1.
// `beforeShow` runs once the window exists, just before it is shown.
int RunMainWindow(int& argc, char** argv, const MainWindowMaker& makeMainWindow,
                  const BeforeShow& beforeShow = {});

// RunMainWindow with a main window of class Form, stored in `reference` once it
// is built; while it is built, and if that fails, `reference` is null.
template <class Form>
int Run(int& argc, char** argv, Form*& reference, const BeforeShow& beforeShow = {}) {
    reference = nullptr;
    return RunMainWindow(
        argc, argv, [&reference]() -> QWidget* { return reference = new Form(); }, beforeShow);
}

} // namespace ProgramStart
