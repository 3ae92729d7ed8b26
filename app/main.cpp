// The program entry: the application object, the main window, the loop, the end.
#include "app/ErrorBox.h"
#include "app/ErrorText.h"
#include "app/TApplication.h"
#include "main_window/TForm1.h"
#include "platform/DecimalSeparator.h"
#include "platform/Platform.h"

namespace {

// Nothing catches an error before the loop runs: it is shown without an owner
// and ends the program.
int ReportStartupFailure(const Exception& error) {
    ShowErrorBox(QStringLiteral("Application Error"), ErrorText::ForStartupFailure(error), nullptr);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    Platform::PrepareToolkit();
    Platform::ReadDecimalSeparator();
    TApplication application(argc, argv);
    try {
        application.CreateMainWindow(Form1);
    } catch (const Exception& error) {
        return application.EndProgram(ReportStartupFailure(error));
    }
    application.RunEventLoop();
    return application.EndProgram(0);
}
