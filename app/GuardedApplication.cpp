/*
 * Runs Qt's event delivery inside the error boundary.
 */
#include "app/GuardedApplication.h"

#include "toolkit/controls/ErrorBoundary.h"

// The argument points into name's own buffer, so name must be initialised first and stay unchanged
// afterwards.
TitleAsProgramName::TitleAsProgramName(const QString& title)
    : name(title.toLocal8Bit()), qtArgv{name.data(), nullptr} {}

GuardedApplication::GuardedApplication(const QString& title)
    : TitleAsProgramName(title), QApplication(qtArgc, qtArgv) {
    // Exactly, where the local 8-bit encoding cannot spell it.
    setApplicationName(title);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    // Stays true if an error cuts delivery short.
    bool handled = true;
    ErrorBoundary::RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
