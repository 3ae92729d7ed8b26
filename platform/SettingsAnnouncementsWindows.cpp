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
            QCoreApplication::postEvent(QCoreApplication::instance(),
                                        new QEvent(QEvent::LocaleChange));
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
