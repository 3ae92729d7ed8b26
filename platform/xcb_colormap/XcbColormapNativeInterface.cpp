/*
 * Answers the accessibility bus query by reading a property of the root window over the
 * application's own X connection, and sends other integration queries to Qt's interface. The
 * display and the connection come from that same wrapped object, seen through a second interface
 * that the constructor finds by a cast.
 */
#include "platform/xcb_colormap/XcbColormapNativeInterface.h"

#include <qpa/qplatformwindow.h>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

// x11_ is null if the wrapped object is not a QX11Application as well; display() and connection()
// then answer null.
XcbColormapNativeInterface::XcbColormapNativeInterface(QPlatformNativeInterface& xcb)
    : xcb_(xcb), x11_(dynamic_cast<QNativeInterface::QX11Application*>(&xcb)) {
    // Listeners connect to this object, so the wrapped one's signal has to be repeated here.
    connect(&xcb_, &QPlatformNativeInterface::windowPropertyChanged, this,
            &QPlatformNativeInterface::windowPropertyChanged);
}

void* XcbColormapNativeInterface::nativeResourceForIntegration(const QByteArray& resource) {
    if (resource.toLower() == "atspibus") {
        return AccessibilityBusAddress();
    }
    return xcb_.nativeResourceForIntegration(resource);
}

// The bus address a session without D-Bus names publishes on the root
// window, as the caller expects it: a new QByteArray it deletes, or null.
QByteArray* XcbColormapNativeInterface::AccessibilityBusAddress() const {
    xcb_connection_t* x = connection();
    if (x == nullptr) {
        return nullptr;
    }
    const char name[] = "AT_SPI_BUS";
    // The 1 asks for an existing atom only, so a name nobody has used gives XCB_ATOM_NONE and is
    // not created.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 1, std::uint16_t(std::strlen(name)), name), nullptr);
    if (atom == nullptr) {
        return nullptr;
    }
    const xcb_atom_t busAtom = atom->atom;
    std::free(atom);
    if (busAtom == XCB_ATOM_NONE) {
        return nullptr;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // The length counts 4-byte units: 128 of them allow 512 bytes. A property that is absent or
    // not a STRING gives an empty array, not null.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x, xcb_get_property(x, 0, root, busAtom, XCB_ATOM_STRING, 0, 128), nullptr);
    if (reply == nullptr) {
        return nullptr;
    }
    auto* address = new QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                   xcb_get_property_value_length(reply));
    std::free(reply);
    return address;
}

Display* XcbColormapNativeInterface::display() const {
    return x11_ != nullptr ? x11_->display() : nullptr;
}

xcb_connection_t* XcbColormapNativeInterface::connection() const {
    return x11_ != nullptr ? x11_->connection() : nullptr;
}
