#pragma once

#include "base/Exception.h"
#include "platform/Platform.h"

#include <QObject>
#include <QString>
#include <deque>
#include <memory>

class GuardedApplication;
class QWidget;
namespace Platform {
class TaskBarEntry;
}

// The application frame: Qt's application object with the program's title and
// icon, the toolkit set up for it, the main window and its event loop, and the
// report of errors that escape a handler. ProgramStart.cpp runs it.
class TApplication : public QObject {
    Q_OBJECT
public:
    // Opens the display, or ends the program when none can be opened: one line
    // on standard error naming the program by the last part of `programPath`,
    // and exit code 1. Then installs what every window shares, in order.
    explicit TApplication(const char* programPath);
    // Takes the frame down: the main window first, then Qt's application object.
    ~TApplication() override;

    static TApplication* Instance() { return instance_; }

    const QString& Title() const { return title_; }

    // Makes the form the main window, which the frame owns from now on.
    void AdoptMainWindow(QWidget& form);
    // Shows the main window the way the program was asked to start.
    void ShowMainWindow(Platform::StartRequest request);
    // Runs the event loop until quit.
    void RunEventLoop();
    void RequestQuit();
    void ReportError(const Exception& error);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMinimisedAtStart();
    static void ReportThroughInstance(const Exception& error);
    void ShowReport(const QString& text);

    static TApplication* instance_;
    // Made before the application object, which is known by it.
    QString title_;
    std::unique_ptr<GuardedApplication> application_;
    // The task bar's entry for the program, made once the application object exists.
    std::unique_ptr<Platform::TaskBarEntry> taskBarEntry_;
    QWidget* mainWindow_ = nullptr;
    // Texts of errors that arose while a box was up, shown one after another.
    std::deque<QString> waitingReports_;
    bool reporting_ = false;
};
