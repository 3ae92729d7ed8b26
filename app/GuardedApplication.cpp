#include "app/GuardedApplication.h"

#include "toolkit/ErrorBoundary.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = true;
    ErrorBoundary::RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
