#include "platform/SettingsAnnouncements.h"

#ifdef _WIN32

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <windows.h>

namespace Platform {
namespace {

class AnnouncementFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "windows_generic_MSG") {
            return false;
        }
        static const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_SETTINGCHANGE || msg->message == taskbarCreated) {
            // Sent, not posted: the number format is read again before anything
            // else of this message, or a click behind it, is handled.
            QEvent announcement(QEvent::LocaleChange);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &announcement);
        }
        return false;
    }
};

} // namespace

void WatchSettingsAnnouncements() {
    static AnnouncementFilter filter;
    QCoreApplication::instance()->installNativeEventFilter(&filter);
}

} // namespace Platform

#endif
