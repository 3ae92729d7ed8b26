#include "platform/ModalWindow.h"

#ifndef _WIN32

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

namespace {

// The part of GNOME's gtk_shell1 protocol (version 1) the program speaks:
// gtk_shell1.get_gtk_surface (request 0) and gtk_surface1.set_modal (request 1).
// Events are declared so that the library can read them; none is listened to.
extern const wl_interface gtkSurfaceInterface;
const wl_interface* const noTypes[6] = {};
const wl_interface* const getGtkSurfaceTypes[] = {&gtkSurfaceInterface, &wl_surface_interface};
const wl_message gtkShellRequests[] = {
    {"get_gtk_surface", "no", const_cast<const wl_interface**>(getGtkSurfaceTypes)}};
const wl_message gtkShellEvents[] = {
    {"capabilities", "u", const_cast<const wl_interface**>(noTypes)}};
const wl_interface gtkShellInterface = {"gtk_shell1", 1, 1, gtkShellRequests, 1, gtkShellEvents};
const wl_message gtkSurfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", const_cast<const wl_interface**>(noTypes)},
    {"set_modal", "", const_cast<const wl_interface**>(noTypes)}};
const wl_message gtkSurfaceEvents[] = {
    {"configure", "a", const_cast<const wl_interface**>(noTypes)}};
const wl_interface gtkSurfaceInterface = {"gtk_surface1",     1, 2,
                                          gtkSurfaceRequests, 1, gtkSurfaceEvents};
constexpr uint32_t GetGtkSurface = 0;
constexpr uint32_t SetModal = 1;

// The compositor's gtk_shell1, looked up once on a queue of the program's own,
// so that Qt's queue never sees these objects; null where there is none.
class GtkShell {
public:
    static wl_proxy* Find(wl_display* display) {
        static GtkShell shell(display);
        return shell.shell_;
    }

private:
    explicit GtkShell(wl_display* display) : queue_(wl_display_create_queue(display)) {
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
        registry_ = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        static const wl_registry_listener listener = {&GtkShell::OnGlobal, &GtkShell::OnRemoved};
        wl_registry_add_listener(registry_, &listener, this);
        wl_display_roundtrip_queue(display, queue_);
    }

    static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t) {
        auto* self = static_cast<GtkShell*>(data);
        if (self->shell_ == nullptr && std::strcmp(interface, gtkShellInterface.name) == 0) {
            self->shell_ =
                static_cast<wl_proxy*>(wl_registry_bind(registry, name, &gtkShellInterface, 1));
        }
    }
    static void OnRemoved(void*, wl_registry*, uint32_t) {}

    wl_event_queue* queue_;
    wl_registry* registry_ = nullptr;
    wl_proxy* shell_ = nullptr;
};

void DeclareModalOnWayland(QWindow& window) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_proxy*>(native->nativeResourceForWindow("surface", &window));
    if (display == nullptr || surface == nullptr) {
        return;
    }
    wl_proxy* shell = GtkShell::Find(display);
    if (shell == nullptr) {
        return;
    }
    wl_proxy* gtkSurface =
        wl_proxy_marshal_constructor(shell, GetGtkSurface, &gtkSurfaceInterface, nullptr, surface);
    wl_proxy_marshal(gtkSurface, SetModal);
    wl_display_flush(display);
    // The compositor forgets the object with the surface; the program's side
    // goes with the window's surface, which Qt makes anew at each show.
    QObject::connect(
        &window, &QWindow::visibleChanged, &window,
        [gtkSurface](bool visible) {
            if (!visible) {
                wl_proxy_destroy(gtkSurface);
            }
        },
        Qt::SingleShotConnection);
}

// The compositor takes the declaration once the window has its toplevel role
// and before its first frame, when the compositor places it: Qt gives the role
// while showing the window and paints the first frame while handling the first
// expose, which a filter sees before the window does.
class ModalDeclaration : public QObject {
public:
    explicit ModalDeclaration(QWindow& window) : QObject(&window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window->isExposed()) {
            window->removeEventFilter(this);
            DeclareModalOnWayland(*window);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace Platform {

void DeclareModal(QWindow& window) {
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        new ModalDeclaration(window);
    }
}

} // namespace Platform

#endif
