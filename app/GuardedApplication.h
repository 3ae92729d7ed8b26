#pragma once

#include <QApplication>

// The last-resort net around every message: an error that escapes any handling
// is reported and the loop goes on. The components' own boundaries come first.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
