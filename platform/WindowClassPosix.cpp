/*
 * Sets WM_CLASS on the program's X11 windows through an event filter on the application object.
 * NameWindowClass installs the filter, and from then on each window's surface-created event makes
 * it replace the property with a value built once, in the filter's constructor. A window whose
 * surface exists already is not revisited, so the call has to come before such windows are
 * created.
 */
#include "platform/WindowClass.h"

#ifndef _WIN32

#include "platform/Platform.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QString>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdint>

#include <xcb/xcb.h>

namespace Platform {
namespace {

// ICCCM's resource name: RESOURCE_NAME, else the name of the program file.
QByteArray ResourceName() {
    QByteArray name = qgetenv("RESOURCE_NAME");
    if (name.isEmpty()) {
        const QString path = QString::fromStdU16String(ProgramFilePath());
        // The last separator of "/usr/bin/app" is at 8, so mid(9) gives "app"; with no separator
        // lastIndexOf gives -1 and mid(0) keeps the whole string.
        name = QFile::encodeName(path.mid(path.lastIndexOf(QChar(PathSeparator())) + 1));
    }
    return name;
}

// Writes WM_CLASS on each X11 window as soon as Qt has made it, before it is
// mapped, where Qt has just written its own.
class WindowClassWriter : public QObject {
public:
    // WM_CLASS is two strings in a row, resource name then class, each ended by a null byte. Both
    // nulls are part of the array, so size() covers them.
    WindowClassWriter(xcb_connection_t* connection, const QString& className, QObject* parent)
        : QObject(parent), connection_(connection),
          value_(ResourceName() + '\0' + className.toLocal8Bit() + '\0') {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated) {
            if (auto* window = qobject_cast<QWindow*>(watched)) {
                xcb_change_property(connection_, XCB_PROP_MODE_REPLACE,
                                    static_cast<xcb_window_t>(window->winId()), XCB_ATOM_WM_CLASS,
                                    XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(value_.size()),
                                    value_.constData());
            }
        }
        // The event goes on to its receiver; the filter only adds to it.
        return QObject::eventFilter(watched, event);
    }

private:
    xcb_connection_t* connection_;
    QByteArray value_;
};

} // namespace

void NameWindowClass(const QString& className) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The interface is null when Qt runs on another platform, such as Wayland.
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    qGuiApp->installEventFilter(new WindowClassWriter(x11->connection(), className, qGuiApp));
}

} // namespace Platform

#endif
