#include "app/GuardedApplication.h"

#include "toolkit/ErrorBoundary.h"

ProgramNameOnly::ProgramNameOnly(char* programName)
    : qtArgc(programName != nullptr ? 1 : 0), qtArgv{programName, nullptr} {}

GuardedApplication::GuardedApplication(char* programName)
    : ProgramNameOnly(programName), QApplication(qtArgc, qtArgv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = true;
    ErrorBoundary::RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
