#pragma once

#include <QtGlobal>
#include <string>

// Held while the application object opens the display. Without a display Qt
// would abort; instead one line on standard error says why no window can be
// shown and the program ends with 1, the code of every failed start. Qt's
// messages of that time are held back and passed on once the display is open.
class NoDisplayGuard {
public:
    // The program is named by the last part of the path it was started by.
    explicit NoDisplayGuard(const char* programPath);
    ~NoDisplayGuard();
    NoDisplayGuard(const NoDisplayGuard&) = delete;
    NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;

private:
    static void Receive(QtMsgType type, const QMessageLogContext& context, const QString& text);
};
