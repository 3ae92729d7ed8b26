/*
 * Stands in front of another platform native interface and passes requests on to it. It answers
 * one resource itself, the accessibility bus address, by reading a property of the X root window.
 * The display and connection come from the inner object's X11 interface, looked up once in the
 * constructor. The inner object is only referred to, not owned, so it must outlive this one.
 */
#include "platform/XcbPaletteNativeInterface.h"

#ifndef _WIN32

#include <qpa/qplatformwindow.h>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

// The cast gives null when the inner interface is not an X11 one; display() and connection() then
// return null too.
XcbPaletteNativeInterface::XcbPaletteNativeInterface(QPlatformNativeInterface& xcb)
    : xcb_(xcb), x11_(dynamic_cast<QNativeInterface::QX11Application*>(&xcb)) {
    // Joins signal to signal. Listeners connect to the object Qt hands out, which is this wrapper,
    // and would otherwise miss changes the inner interface announces.
    connect(&xcb_, &QPlatformNativeInterface::windowPropertyChanged, this,
            &QPlatformNativeInterface::windowPropertyChanged);
}

void* XcbPaletteNativeInterface::nativeResourceForIntegration(const QByteArray& resource) {
    // Lower-casing makes the match ignore case, so "AtSpiBus" is caught as well. A null address is
    // returned as it is, without asking the inner interface.
    if (resource.toLower() == "atspibus") {
        return AccessibilityBusAddress();
    }
    return xcb_.nativeResourceForIntegration(resource);
}

// The bus address a session without D-Bus names publishes on the root
// window, as the caller expects it: a new QByteArray it deletes, or null.
QByteArray* XcbPaletteNativeInterface::AccessibilityBusAddress() const {
    xcb_connection_t* x = connection();
    if (x == nullptr) {
        return nullptr;
    }
    const char name[] = "AT_SPI_BUS";
    // The 1 asks for the atom only if it exists, so the server creates none and answers
    // XCB_ATOM_NONE for an unknown name. The length is 10, without the closing null. Waiting for
    // the reply is a round trip to the server.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 1, std::uint16_t(std::strlen(name)), name), nullptr);
    if (atom == nullptr) {
        return nullptr;
    }
    const xcb_atom_t busAtom = atom->atom;
    // xcb allocates replies with malloc and leaves them to the caller, so each one is freed here
    // with std::free after its value is taken.
    std::free(atom);
    if (busAtom == XCB_ATOM_NONE) {
        return nullptr;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // The length is counted in 4-byte units, so 128 reads at most 512 bytes. A property that is
    // absent or not of type STRING still brings a reply, with no value, and the caller then gets
    // an empty array and not null.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x, xcb_get_property(x, 0, root, busAtom, XCB_ATOM_STRING, 0, 128), nullptr);
    if (reply == nullptr) {
        return nullptr;
    }
    // The array copies the bytes, which is why the reply can be freed next. The length is given
    // because property data need not end in a null byte.
    auto* address = new QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                   xcb_get_property_value_length(reply));
    std::free(reply);
    return address;
}

void* XcbPaletteNativeInterface::nativeResourceForContext(const QByteArray& resource,
                                                          QOpenGLContext* context) {
    return xcb_.nativeResourceForContext(resource, context);
}

void* XcbPaletteNativeInterface::nativeResourceForScreen(const QByteArray& resource,
                                                         QScreen* screen) {
    return xcb_.nativeResourceForScreen(resource, screen);
}

// The platform window behind `window` was made by the inner integration, so the inner interface
// finds the type it expects.
void* XcbPaletteNativeInterface::nativeResourceForWindow(const QByteArray& resource,
                                                         QWindow* window) {
    return xcb_.nativeResourceForWindow(resource, window);
}

void* XcbPaletteNativeInterface::nativeResourceForBackingStore(const QByteArray& resource,
                                                               QBackingStore* backingStore) {
    return xcb_.nativeResourceForBackingStore(resource, backingStore);
}

#ifndef QT_NO_CURSOR
void* XcbPaletteNativeInterface::nativeResourceForCursor(const QByteArray& resource,
                                                         const QCursor& cursor) {
    return xcb_.nativeResourceForCursor(resource, cursor);
}
#endif

// The pointer is to the inner interface's function; calls through it go straight there and do not
// pass nativeResourceForIntegration above.
QPlatformNativeInterface::NativeResourceForIntegrationFunction
XcbPaletteNativeInterface::nativeResourceFunctionForIntegration(const QByteArray& resource) {
    return xcb_.nativeResourceFunctionForIntegration(resource);
}

QPlatformNativeInterface::NativeResourceForContextFunction
XcbPaletteNativeInterface::nativeResourceFunctionForContext(const QByteArray& resource) {
    return xcb_.nativeResourceFunctionForContext(resource);
}

QPlatformNativeInterface::NativeResourceForScreenFunction
XcbPaletteNativeInterface::nativeResourceFunctionForScreen(const QByteArray& resource) {
    return xcb_.nativeResourceFunctionForScreen(resource);
}

QPlatformNativeInterface::NativeResourceForWindowFunction
XcbPaletteNativeInterface::nativeResourceFunctionForWindow(const QByteArray& resource) {
    return xcb_.nativeResourceFunctionForWindow(resource);
}

QPlatformNativeInterface::NativeResourceForBackingStoreFunction
XcbPaletteNativeInterface::nativeResourceFunctionForBackingStore(const QByteArray& resource) {
    return xcb_.nativeResourceFunctionForBackingStore(resource);
}

QFunctionPointer XcbPaletteNativeInterface::platformFunction(const QByteArray& function) const {
    return xcb_.platformFunction(function);
}

QVariantMap XcbPaletteNativeInterface::windowProperties(QPlatformWindow* window) const {
    return xcb_.windowProperties(window);
}

QVariant XcbPaletteNativeInterface::windowProperty(QPlatformWindow* window,
                                                   const QString& name) const {
    return xcb_.windowProperty(window, name);
}

// Forwarded as its own overload, so the inner interface decides when the default applies.
QVariant XcbPaletteNativeInterface::windowProperty(QPlatformWindow* window, const QString& name,
                                                   const QVariant& defaultValue) const {
    return xcb_.windowProperty(window, name, defaultValue);
}

// Nothing is emitted here: a change signal from the inner interface comes back through the
// constructor's connection, and a second one would tell listeners twice.
void XcbPaletteNativeInterface::setWindowProperty(QPlatformWindow* window, const QString& name,
                                                  const QVariant& value) {
    xcb_.setWindowProperty(window, name, value);
}

Display* XcbPaletteNativeInterface::display() const {
    return x11_ != nullptr ? x11_->display() : nullptr;
}

// Callers have to check for null, as AccessibilityBusAddress does.
xcb_connection_t* XcbPaletteNativeInterface::connection() const {
    return x11_ != nullptr ? x11_->connection() : nullptr;
}

#endif
