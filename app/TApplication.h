#pragma once

#include "base/Exception.h"

#include <QObject>
#include <QString>
#include <deque>
#include <memory>

class GuardedApplication;
class QWidget;
namespace Platform {
class TaskBarEntry;
}

// The one application object: title and icon, the main window, the event loop,
// the report of errors that escape a handler, and the end of the program.
class TApplication : public QObject {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    static TApplication* Instance() { return instance_; }

    const QString& Title() const { return title_; }

    // Constructs the form, stores it in the reference once it is built, and
    // makes it the main window; if construction fails the reference stays null
    // and the error goes on.
    template <class Form> void CreateMainWindow(Form*& reference) {
        reference = nullptr;
        reference = new Form();
        AdoptMainWindow(reference);
    }

    // Applies the start request, shows the main window and runs the loop until quit.
    void RunEventLoop();
    void RequestQuit();
    void ReportError(const Exception& error);
    // Destroys the main window and the application object; gives the exit code.
    int EndProgram(int exitCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AdoptMainWindow(QWidget* form);
    void ShowMainWindow();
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
