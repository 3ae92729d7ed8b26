#include "app/TApplication.h"

#include "app/DeriveTitle.h"
#include "app/DesktopIntegration.h"
#include "app/ErrorBox.h"
#include "app/ErrorText.h"
#include "app/GuardedApplication.h"
#include "app/NoDisplayGuard.h"
#include "app/ProgramIcon.h"
#include "base/EAbort.h"
#include "platform/DecimalSeparator.h"
#include "platform/FirstFrame.h"
#include "platform/SettingsAnnouncements.h"
#include "platform/TaskBarEntry.h"
#include "toolkit/Toolkit.h"

#include <QAbstractButton>
#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

TApplication* TApplication::instance_ = nullptr;

namespace {

QString ProgramTitle() {
    return QString::fromStdU16String(
        DeriveTitle(Platform::ProgramFilePath(), Platform::PathSeparator()));
}

std::unique_ptr<GuardedApplication> OpenDisplayOrEndProgram(const char* programPath,
                                                            const QString& title) {
    const NoDisplayGuard guard(programPath);
    return std::make_unique<GuardedApplication>(title);
}

} // namespace

TApplication::TApplication(const char* programPath)
    : title_(ProgramTitle()), application_(OpenDisplayOrEndProgram(programPath, title_)) {
    instance_ = this;
    // Only the main window's closing ends the program (eventFilter).
    application_->setQuitOnLastWindowClosed(false);
    DesktopIntegration::Apply(*application_);
    const QIcon icon = ProgramIcon();
    application_->setWindowIcon(icon);
    taskBarEntry_ = std::make_unique<Platform::TaskBarEntry>(title_, icon);
    // Before any window of the program is shown: an error box at start-up
    // must not be the window that takes the launcher's show command.
    taskBarEntry_->Show();
    // The toolkit, before the first window: the classic look, whether pictures
    // decode for a colour-mapped screen, what screen readers are told of the
    // components, and where errors that escape a component's handling go.
    ClassicLook::Apply(*application_);
    ColourMappedScreen::DecideAtStart();
    Accessibility::InstallAccessibility();
    ErrorBoundary::SetReporter(&TApplication::ReportThroughInstance);
    application_->installEventFilter(this);
    Platform::WatchSettingsAnnouncements();
}

TApplication::~TApplication() {
    if (mainWindow_ != nullptr) {
        mainWindow_->hide();
        delete mainWindow_;
        mainWindow_ = nullptr;
    }
    taskBarEntry_.reset();
    application_.reset();
    ErrorBoundary::SetReporter(nullptr);
    instance_ = nullptr;
}

void TApplication::ReportThroughInstance(const Exception& error) {
    if (instance_ != nullptr) {
        instance_->ReportError(error);
    }
}

void TApplication::AdoptMainWindow(QWidget& form) {
    if (mainWindow_ != nullptr) {
        return;
    }
    mainWindow_ = &form;
    // The task bar entry carries the title; the title bar keeps the form's caption.
    mainWindow_->setWindowIconText(title_);
    if (Platform::TaskBarEntry::kOwnsMainWindow) {
        // The entry owns the main window's native window, made here for it.
        mainWindow_->winId();
        taskBarEntry_->Own(*mainWindow_->windowHandle());
    }
    mainWindow_->installEventFilter(this);
}

void TApplication::RunEventLoop() {
    application_->exec();
}

void TApplication::ShowMainWindow(Platform::StartRequest request) {
    if (mainWindow_ == nullptr) {
        return;
    }
    switch (request) {
    case Platform::StartRequest::Maximised:
        mainWindow_->showMaximized();
        break;
    case Platform::StartRequest::Minimised:
        ShowMinimisedAtStart();
        break;
    case Platform::StartRequest::Normal:
        mainWindow_->show();
        mainWindow_->activateWindow();
        break;
    }
}

void TApplication::ShowMinimisedAtStart() {
    mainWindow_->setAttribute(Qt::WA_ShowWithoutActivating);
    if (Platform::TaskBarEntry::kOwnsMainWindow) {
        // The application is minimised with its entry, which hides the main
        // window; the main window keeps its normal state to come back in.
        mainWindow_->show();
        taskBarEntry_->Minimise();
    } else if (Platform::MapsWindowsMinimised()) {
        mainWindow_->showMinimized();
    } else {
        // Minimised once the compositor has mapped it: an earlier request is lost.
        mainWindow_->show();
        Platform::AfterFirstFrame(*mainWindow_->windowHandle(),
                                  [window = QPointer<QWidget>(mainWindow_)] {
                                      if (window != nullptr) {
                                          window->showMinimized();
                                      }
                                  });
    }
    mainWindow_->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void TApplication::RequestQuit() {
    QCoreApplication::postEvent(application_.get(), new QEvent(QEvent::Quit));
}

void TApplication::ReportError(const Exception& error) {
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        button != nullptr && button->isDown()) {
        button->setDown(false);
    }
    if (dynamic_cast<const EAbort*>(&error) != nullptr) {
        return;
    }
    waitingReports_.push_back(ErrorText::ForErrorBox(error.Message()));
    if (reporting_) {
        // One box at a time: a box opened inside another's loop would let
        // reports stack without end. This one follows when the box is closed.
        return;
    }
    const QScopedValueRollback<bool> reporting(reporting_, true);
    const QPointer<QWidget> activeBefore = QApplication::activeWindow();
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();
    while (!waitingReports_.empty()) {
        const QString text = waitingReports_.front();
        waitingReports_.pop_front();
        ShowReport(text);
    }
    // The window that was active before takes the input again, with its focus.
    if (activeBefore != nullptr && activeBefore->isVisible()) {
        activeBefore->activateWindow();
        if (focusBefore != nullptr && focusBefore->window() == activeBefore) {
            focusBefore->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
}

void TApplication::ShowReport(const QString& text) {
    QWidget* owner = mainWindow_ != nullptr && mainWindow_->isVisible() ? mainWindow_ : nullptr;
    // Blocked for the mouse and the keys, the window's controls are blocked for
    // screen readers too, and they are told so once the box is up.
    QTimer::singleShot(0, this, [this] { Accessibility::AnnounceInputBlockChanged(mainWindow_); });
    ShowErrorBox(title_, text, owner);
    Accessibility::AnnounceInputBlockChanged(mainWindow_);
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    if (watched == application_.get() && event->type() == QEvent::LocaleChange) {
        // The settings announcement: the number format is read again before
        // anything else sees it.
        Platform::ReadDecimalSeparator();
    }
    if (watched == mainWindow_ && event->type() == QEvent::Close) {
        // The main window may always close, and its closing ends the program.
        RequestQuit();
    }
    return QObject::eventFilter(watched, event);
}
