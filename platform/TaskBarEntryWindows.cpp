#include "platform/TaskBarEntry.h"

#ifdef _WIN32

#include "platform/WindowsApi.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWindow>

namespace Platform {

// The entry's window is a Qt window, not one of a class of the program's own:
// Qt makes a window's owner its transient parent each time it shows it, and
// only a window of its own can be that.
struct TaskBarEntry::Native : QAbstractNativeEventFilter {
    QWindow window;
    QPointer<QWindow> mainWindow;
    // Posted to the entry once it is active: its owned window takes over.
    const UINT passActivation = RegisterWindowMessageW(L"MeanTaskBarEntryPassActivation");

    HWND Entry() const { return reinterpret_cast<HWND>(window.winId()); }
    HWND Main() const {
        return mainWindow != nullptr && mainWindow->handle() != nullptr
                   ? reinterpret_cast<HWND>(mainWindow->winId())
                   : nullptr;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override {
        if (type != "windows_generic_MSG") {
            return false;
        }
        const MSG& msg = *static_cast<const MSG*>(message);
        if (msg.hwnd == Entry()) {
            return FilterEntryMessage(msg, result);
        }
        if (msg.hwnd != nullptr && msg.hwnd == Main()) {
            return FilterMainMessage(msg, result);
        }
        return false;
    }

    bool FilterEntryMessage(const MSG& msg, qintptr* result) {
        switch (msg.message) {
        case WM_CLOSE:
            // The task bar's "Close window": the main window decides, as if its
            // own close button had been pressed.
            if (const HWND main = Main()) {
                PostMessageW(main, WM_CLOSE, 0, 0);
            }
            *result = 0;
            return true;
        case WM_ACTIVATE:
            // The task bar and the switcher activate the entry; the window the
            // user last worked in takes the input, once the activation is done.
            if (LOWORD(msg.wParam) != WA_INACTIVE && HIWORD(msg.wParam) == 0) {
                PostMessageW(msg.hwnd, passActivation, 0, 0);
            }
            return false;
        default:
            if (msg.message == passActivation) {
                PassActivation();
                *result = 0;
                return true;
            }
            return false;
        }
    }

    bool FilterMainMessage(const MSG& msg, qintptr* result) {
        // The main window's minimise button and system menu minimise the
        // whole application; a minimised owned window would sit apart from it.
        if (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_MINIMIZE) {
            ShowWindow(Entry(), SW_MINIMIZE);
            *result = 0;
            return true;
        }
        return false;
    }

    void PassActivation() {
        const HWND entry = Entry();
        if (GetActiveWindow() != entry || IsIconic(entry)) {
            return;
        }
        HWND target = GetLastActivePopup(entry);
        if (target == entry || target == nullptr) {
            target = Main();
        }
        if (target != nullptr && IsWindowVisible(target) && IsWindowEnabled(target)) {
            SetActiveWindow(target);
        }
    }
};

TaskBarEntry::TaskBarEntry(const QString& title, const QIcon& icon)
    : native_(std::make_unique<Native>()) {
    QWindow& window = native_->window;
    window.setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowMinimizeButtonHint);
    window.setTitle(title);
    window.setIcon(icon);
    window.create();
    // A pop-up with a caption, a system menu and a minimise box, of no size in
    // the middle of the screen: it has a task bar button, a place in the
    // switcher and a minimised state, and nothing of it is seen.
    const HWND entry = native_->Entry();
    SetWindowLongPtrW(entry, GWL_STYLE,
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS);
    SetWindowPos(entry, nullptr, GetSystemMetrics(SM_CXSCREEN) / 2,
                 GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    QCoreApplication::instance()->installNativeEventFilter(native_.get());
}

TaskBarEntry::~TaskBarEntry() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(native_.get());
    }
}

void TaskBarEntry::Own(QWindow& mainWindow) {
    native_->mainWindow = &mainWindow;
    mainWindow.setTransientParent(&native_->window);
}

void TaskBarEntry::Show() {
    const HWND entry = native_->Entry();
    // Windows gives the first ShowWindow of a top-level window without an
    // owner the show command of the program's start-up information in place
    // of its own. This call takes it, whatever the launcher asked (hidden,
    // minimised, maximised), and the second puts the entry in its normal state.
    // The main window is owned, so the launcher's command never reaches it:
    // its state is the program's own decision.
    ShowWindow(entry, SW_SHOWNORMAL);
    ShowWindow(entry, SW_SHOWNORMAL);
}

void TaskBarEntry::Minimise() {
    ShowWindow(native_->Entry(), SW_SHOWMINNOACTIVE);
}

} // namespace Platform

#endif
