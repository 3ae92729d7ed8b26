#pragma once

#include <QApplication>
#include <QByteArray>

// The arguments Qt is given: one, the program's title as its name. Qt reads its
// own options (-platform, -reverse, -qwindowgeometry, -name, ...) from its
// arguments, and the program takes none, so what it was started with changes
// nothing.
struct TitleAsProgramName {
    explicit TitleAsProgramName(const QString& title);

    QByteArray name;
    int qtArgc = 1;
    char* qtArgv[2];
};

// The application object, known by the program's title: screen readers name
// the program by it, and Qt gives it to a window that has no title of its own.
// An empty application name is replaced by the name Qt was started with, which
// is why that is the title too: an empty title stays empty.
// It is also the last-resort net around every message: an error that escapes
// any handling is reported and the loop goes on. The components' own
// boundaries come first. Qt keeps its arguments for its lifetime, so they are
// held before it is made.
class GuardedApplication : private TitleAsProgramName, public QApplication {
public:
    explicit GuardedApplication(const QString& title);
    bool notify(QObject* receiver, QEvent* event) override;
};
