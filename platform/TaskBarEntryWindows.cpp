#include "platform/TaskBarEntry.h"

#ifdef _WIN32

#include "platform/WindowsApi.h"

#include <QIcon>
#include <QString>
#include <QWindow>
#include <commctrl.h>

namespace Platform {

namespace {

// Posted to the entry once it is active: its owned window takes over.
UINT PassActivationMessage() {
    static const UINT message = RegisterWindowMessageW(L"MeanTaskBarEntryPassActivation");
    return message;
}

// The window the user last worked in takes the input from the entry.
void PassActivation(HWND entry, HWND mainWindow) {
    if (GetActiveWindow() != entry || IsIconic(entry)) {
        return;
    }
    HWND target = GetLastActivePopup(entry);
    if (target == entry || target == nullptr) {
        target = mainWindow;
    }
    if (target != nullptr && IsWindowVisible(target) && IsWindowEnabled(target)) {
        SetActiveWindow(target);
    }
}

// Windows hides an owner's windows when the owner is minimised, and shows them
// again when it is restored; Wine only when the task bar minimises it. Hiding
// them first keeps the two alike.
void MinimiseWithOwnedWindows(HWND entry, int command) {
    ShowOwnedPopups(entry, FALSE);
    ShowWindow(entry, command);
}

// Both windows are subclassed, ahead of Qt's window procedure: Qt hands the
// application's native event filters neither the sent messages of the system
// menu nor messages whose result it must return.
constexpr UINT_PTR kSubclassId = 1;
constexpr const wchar_t* kMinimisedProperty = L"MeanTaskBarEntryMinimised";
constexpr const wchar_t* kRestoredProperty = L"MeanTaskBarEntryRestored";

LRESULT CALLBACK EntryProcedure(HWND entry, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR mainWindow) {
    const HWND main = reinterpret_cast<HWND>(mainWindow);
    if (message == WM_CLOSE) {
        // The task bar's "Close window": the main window decides, as if its
        // own close button had been pressed.
        if (main != nullptr) {
            PostMessageW(main, WM_CLOSE, 0, 0);
        }
        return 0;
    }
    if (message == WM_SIZE && wParam == SIZE_RESTORED && IsIconic(entry) == FALSE &&
        GetPropW(entry, kMinimisedProperty) != nullptr) {
        // Restored: the activation that follows, now or once the window
        // manager gives the focus, comes from the window that was active when
        // the entry was minimised, and is no press of its button.
        RemovePropW(entry, kMinimisedProperty);
        SetPropW(entry, kRestoredProperty, reinterpret_cast<HANDLE>(1));
    }
    if (message == WM_SIZE && wParam == SIZE_MINIMIZED) {
        SetPropW(entry, kMinimisedProperty, reinterpret_cast<HANDLE>(1));
    }
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
        const HWND previous = reinterpret_cast<HWND>(lParam);
        const bool restored = RemovePropW(entry, kRestoredProperty) != nullptr;
        if (previous != nullptr && IsWindowVisible(previous) &&
            GetAncestor(previous, GA_ROOTOWNER) == entry && !restored) {
            // Pressed while the program is the active one: Windows's task bar
            // minimises the entry then; Wine's activates it instead, from the
            // window the user works in. Either way the program is minimised.
            PostMessageW(entry, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        } else {
            // The task bar and the switcher activate the entry; the owned
            // window takes over once the activation is done.
            PostMessageW(entry, PassActivationMessage(), 0, 0);
        }
    }
    if (message == PassActivationMessage()) {
        PassActivation(entry, main);
        return 0;
    }
    return DefSubclassProc(entry, message, wParam, lParam);
}

LRESULT CALLBACK MainProcedure(HWND main, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR entry) {
    // The main window's minimise button and system menu minimise the whole
    // application; a minimised owned window would sit apart from it.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE) {
        MinimiseWithOwnedWindows(reinterpret_cast<HWND>(entry), SW_MINIMIZE);
        return 0;
    }
    return DefSubclassProc(main, message, wParam, lParam);
}

} // namespace

// The entry's window is a Qt window, not one of a class of the program's own:
// Qt makes a window's owner its transient parent each time it shows it, and
// only a window of its own can be that.
struct TaskBarEntry::Native {
    QWindow window;
    HWND mainWindow = nullptr;

    HWND Entry() const { return reinterpret_cast<HWND>(window.winId()); }
};

TaskBarEntry::TaskBarEntry(const QString& title, const QIcon& icon)
    : native_(std::make_unique<Native>()) {
    QWindow& window = native_->window;
    window.setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowMinimizeButtonHint);
    window.setTitle(title);
    window.create();
    window.setIcon(icon);
    // A pop-up with a caption, a system menu and a minimise box, of no size in
    // the middle of the screen: it has a task bar button, a place in the
    // switcher and a minimised state, and nothing of it is seen.
    const HWND entry = native_->Entry();
    SetWindowLongPtrW(entry, GWL_STYLE,
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS);
    SetWindowPos(entry, nullptr, GetSystemMetrics(SM_CXSCREEN) / 2,
                 GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SetWindowSubclass(entry, EntryProcedure, kSubclassId, 0);
}

TaskBarEntry::~TaskBarEntry() {
    RemoveWindowSubclass(native_->Entry(), EntryProcedure, kSubclassId);
    if (native_->mainWindow != nullptr && IsWindow(native_->mainWindow)) {
        RemoveWindowSubclass(native_->mainWindow, MainProcedure, kSubclassId);
    }
}

void TaskBarEntry::Own(QWindow& mainWindow) {
    mainWindow.setTransientParent(&native_->window);
    const HWND entry = native_->Entry();
    native_->mainWindow = reinterpret_cast<HWND>(mainWindow.winId());
    SetWindowSubclass(entry, EntryProcedure, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(native_->mainWindow));
    SetWindowSubclass(native_->mainWindow, MainProcedure, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(entry));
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
    MinimiseWithOwnedWindows(native_->Entry(), SW_SHOWMINNOACTIVE);
}

} // namespace Platform

#endif
