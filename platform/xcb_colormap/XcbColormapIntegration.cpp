/*
 * Wraps Qt's X11 integration and supplies the backing store for colour-mapped screens. The colour
 * cells are allocated for the first store and shared by later ones. They use the wrapped
 * integration's connection, so they are released before it goes.
 */
#include "platform/xcb_colormap/XcbColormapIntegration.h"

#include "platform/xcb_colormap/XcbColormapBackingStore.h"
#include "platform/xcb_colormap/XcbColormapCells.h"
#include "platform/xcb_colormap/XcbColormapNativeInterface.h"

namespace {
// The reference points into setup data that belongs to the connection, so it is valid only while
// that stays open.
const xcb_screen_t& FirstScreen(xcb_connection_t* connection) {
    return *xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}
} // namespace

XcbColormapIntegration::XcbColormapIntegration(QPlatformIntegration* xcb)
    : xcb_(xcb),
      nativeInterface_(std::make_unique<XcbColormapNativeInterface>(*xcb->nativeInterface())) {}

XcbColormapIntegration::~XcbColormapIntegration() {
    // The colours go back to the server before the connection closes.
    cells_.reset();
    // Refers to the wrapped integration's interface, so it goes before xcb_.
    nativeInterface_.reset();
    xcb_.reset();
}

XcbColormapCells& XcbColormapIntegration::Cells() const {
    if (cells_ == nullptr) {
        xcb_connection_t* connection = nativeInterface_->connection();
        cells_ = std::make_unique<XcbColormapCells>(connection, FirstScreen(connection));
    }
    return *cells_;
}

QPlatformBackingStore* XcbColormapIntegration::createPlatformBackingStore(QWindow* window) const {
    xcb_connection_t* connection = nativeInterface_->connection();
    return new XcbColormapBackingStore(window, connection, FirstScreen(connection), Cells());
}

bool XcbColormapIntegration::hasCapability(Capability cap) const {
    // Painting through OpenGL would meet the same missing image format.
    if (cap == OpenGL || cap == ThreadedOpenGL || cap == RasterGLSurface ||
        cap == OpenGLOnRasterSurface || cap == RhiBasedRendering) {
        return false;
    }
    return xcb_->hasCapability(cap);
}

void XcbColormapIntegration::destroy() {
    // Backing stores keep a reference to these cells, so none may be used from here on.
    cells_.reset();
    xcb_->destroy();
}

// The wrapper and not X11's own, so that the accessibility query reaches the answer made there.
QPlatformNativeInterface* XcbColormapIntegration::nativeInterface() const {
    return nativeInterface_.get();
}
