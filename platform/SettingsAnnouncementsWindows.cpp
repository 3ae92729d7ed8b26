#include "platform/SettingsAnnouncements.h"

#ifdef _WIN32

#include "platform/WindowsApi.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace Platform {
namespace {

std::function<void()>& SystemColoursChanged() {
    static std::function<void()> changed;
    return changed;
}

// The desktop announces changed settings, and a re-created task bar, to every
// top-level window. The program listens through one hidden top-level window of
// its own, so that each announcement is handled once however many windows it
// shows (a native event filter would see it once per window, and posted
// messages twice).
LRESULT CALLBACK ListenerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    if ((message == WM_SETTINGCHANGE || message == taskbarCreated) &&
        QCoreApplication::instance() != nullptr) {
        // Sent, not posted: the number format is read again before anything
        // else of this message, or a click behind it, is handled.
        QEvent announcement(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &announcement);
    }
    if (message == WM_SYSCOLORCHANGE && SystemColoursChanged()) {
        SystemColoursChanged()();
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateListener() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ListenerProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"MeanSettingsListener";
    RegisterClassExW(&windowClass);
    // A plain hidden pop-up: message-only windows do not get broadcasts.
    return CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                           nullptr, nullptr, instance, nullptr);
}

void StartListener() {
    // One listener for the process; it forwards to whichever application object exists.
    static const HWND listener = CreateListener();
    (void)listener;
}

} // namespace

void WatchSettingsAnnouncements() {
    StartListener();
}

void WatchSystemColours(std::function<void()> changed) {
    SystemColoursChanged() = std::move(changed);
    StartListener();
}

} // namespace Platform

#endif
