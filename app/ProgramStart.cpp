#include "app/ProgramStart.h"

#include "app/ErrorBox.h"
#include "app/ErrorText.h"
#include "platform/DecimalSeparator.h"
#include "platform/Platform.h"

namespace ProgramStart {

int RunInFrame(int& argc, char** argv, const std::function<int(TApplication&)>& body) {
    Platform::PrepareToolkit();
    Platform::ReadDecimalSeparator();
    TApplication application(argc, argv);
    return application.EndProgram(body(application));
}

int ReportStartupFailure(const Exception& error) {
    ShowErrorBox(QStringLiteral("Application Error"), ErrorText::ForStartupFailure(error), nullptr);
    return 1;
}

} // namespace ProgramStart
