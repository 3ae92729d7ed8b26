#include "app/ProgramStart.h"

#include "app/ErrorBox.h"
#include "app/ErrorText.h"
#include "app/TApplication.h"
#include "platform/DecimalSeparator.h"
#include "platform/Platform.h"
#include "toolkit/controls/ErrorBoundary.h"

#include <QWidget>
#include <cstdio>
#include <optional>

namespace ProgramStart {

namespace {

// Before Qt exists nothing can be shown: one line, and exit code 1.
int ReportOnStandardError(const Platform::StartFailure& failure) {
    std::fprintf(stderr, "%s\n", failure.line.c_str());
    return 1;
}

// Nothing catches an error before the loop runs: it is shown without an owner,
// and the program ends.
void ShowStartupFailureBox(const Exception& error) {
    ShowErrorBox(QStringLiteral("Application Error"), ErrorText::ForStartupFailure(error), nullptr);
}

} // namespace

int RunInFrame(int& argc, char** argv, const FrameBody& body) {
    // Qt reads these when its application object is made, so they come first.
    if (const std::optional<Platform::StartFailure> failure = Platform::SetQtStartEnvironment()) {
        return ReportOnStandardError(*failure);
    }
    Platform::ReadDecimalSeparator();
    // Ends the program when no display can be opened (TApplication's
    // constructor lists what the frame installs, in order).
    TApplication application(argc > 0 ? argv[0] : nullptr);
    // The frame goes with `application`: the main window, then Qt.
    return body(application);
}

int RunMainWindow(int& argc, char** argv, const MainWindowMaker& makeMainWindow,
                  const BeforeShow& beforeShow) {
    return RunInFrame(argc, argv, [&](TApplication& application) {
        // The form reads its stored description as it is made.
        const bool made = ErrorBoundary::RunGuarded(
            [&] { application.AdoptMainWindow(*makeMainWindow()); }, &ShowStartupFailureBox);
        if (!made) {
            return 1;
        }
        if (beforeShow) {
            beforeShow(application);
        }
        application.ShowMainWindow(Platform::ReadStartRequest());
        application.RunEventLoop();
        return 0;
    });
}

} // namespace ProgramStart
