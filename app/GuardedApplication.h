#pragma once

#include <QApplication>

// The arguments Qt is given: the program's name alone. Qt reads its own options
// (-platform, -reverse, -qwindowgeometry, -name, ...) from its arguments, and
// the program takes none, so what it was started with changes nothing. The
// name stays: Qt names the X11 window instance after it.
struct ProgramNameOnly {
    explicit ProgramNameOnly(char* programName);

    int qtArgc;
    char* qtArgv[2];
};

// The last-resort net around every message: an error that escapes any handling
// is reported and the loop goes on. The components' own boundaries come first.
// Qt keeps its arguments for its lifetime, so they are held before it is made.
class GuardedApplication : private ProgramNameOnly, public QApplication {
public:
    // `programName` may be null when the process was started without one.
    explicit GuardedApplication(char* programName);
    bool notify(QObject* receiver, QEvent* event) override;
};
