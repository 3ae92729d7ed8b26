/*
 * Wraps another platform integration and passes most calls on to it, but takes over how window
 * contents reach the screen. Backing stores are made here around one shared set of colours, and
 * the OpenGL capabilities are denied. The native interface handed out is a wrapper too, and this
 * class gets its X connection from it. The colours are made with the first backing store and
 * released in destroy() or the destructor, while the inner integration still exists.
 */
#include "platform/XcbPaletteIntegration.h"

#ifndef _WIN32

#include "platform/XcbPaletteBackingStore.h"
#include "platform/XcbPaletteColours.h"
#include "platform/XcbPaletteNativeInterface.h"

#include <QVariant>

namespace {
// The colours and the backing stores both take the first screen the server lists, so they work on
// the same one. The reference points into the connection's setup data and is valid only while the
// connection is open.
const xcb_screen_t& FirstScreen(xcb_connection_t* connection) {
    return *xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}
} // namespace

// Takes ownership of `xcb`, which must not be null and must already have its native interface,
// since both are dereferenced here.
XcbPaletteIntegration::XcbPaletteIntegration(QPlatformIntegration* xcb)
    : xcb_(xcb),
      nativeInterface_(std::make_unique<XcbPaletteNativeInterface>(*xcb->nativeInterface())) {}

XcbPaletteIntegration::~XcbPaletteIntegration() {
    // The colours go back to the server before the connection closes.
    colours_.reset();
    // The wrapper refers to the inner native interface, so it has to go before xcb_ does.
    nativeInterface_.reset();
    xcb_.reset();
}

// Makes the colours on the first call and gives the same object afterwards. It needs an open X11
// connection, because the pointer goes unchecked to xcb_get_setup.
XcbPaletteColours& XcbPaletteIntegration::Colours() const {
    if (colours_ == nullptr) {
        xcb_connection_t* connection = nativeInterface_->connection();
        colours_ = std::make_unique<XcbPaletteColours>(connection, FirstScreen(connection));
    }
    return *colours_;
}

QPlatformBackingStore* XcbPaletteIntegration::createPlatformBackingStore(QWindow* window) const {
    xcb_connection_t* connection = nativeInterface_->connection();
    return new XcbPaletteBackingStore(window, connection, FirstScreen(connection), Colours());
}

// Callers that ask before using OpenGL stay with raster painting, which ends in the backing store
// made above. Other capabilities are answered by the inner integration.
bool XcbPaletteIntegration::hasCapability(Capability cap) const {
    // Painting through OpenGL would meet the same missing image format.
    if (cap == OpenGL || cap == ThreadedOpenGL || cap == RasterGLSurface ||
        cap == OpenGLOnRasterSurface || cap == RhiBasedRendering) {
        return false;
    }
    return xcb_->hasCapability(cap);
}

QPlatformPixmap*
XcbPaletteIntegration::createPlatformPixmap(QPlatformPixmap::PixelType type) const {
    return xcb_->createPlatformPixmap(type);
}

// Windows are the inner integration's own, unwrapped, so its other parts can go on treating them
// as theirs.
QPlatformWindow* XcbPaletteIntegration::createPlatformWindow(QWindow* window) const {
    return xcb_->createPlatformWindow(window);
}

QPlatformWindow* XcbPaletteIntegration::createForeignWindow(QWindow* window, WId handle) const {
    return xcb_->createForeignWindow(window, handle);
}

#ifndef QT_NO_OPENGL
QPlatformOpenGLContext*
XcbPaletteIntegration::createPlatformOpenGLContext(QOpenGLContext* context) const {
    return xcb_->createPlatformOpenGLContext(context);
}

QOpenGLContext::OpenGLModuleType XcbPaletteIntegration::openGLModuleType() {
    return xcb_->openGLModuleType();
}
#endif

QPlatformSharedGraphicsCache*
XcbPaletteIntegration::createPlatformSharedGraphicsCache(const char* id) const {
    return xcb_->createPlatformSharedGraphicsCache(id);
}

QPaintEngine* XcbPaletteIntegration::createImagePaintEngine(QPaintDevice* paintDevice) const {
    return xcb_->createImagePaintEngine(paintDevice);
}

// The dispatcher has to be the inner integration's, as that one reads the events from its X
// connection.
QAbstractEventDispatcher* XcbPaletteIntegration::createEventDispatcher() const {
    return xcb_->createEventDispatcher();
}

void XcbPaletteIntegration::initialize() {
    // Qt calls this once the event dispatcher exists, and the X11 integration leaves setup such as
    // its input context until then.
    xcb_->initialize();
}

void XcbPaletteIntegration::destroy() {
    // The colours need the connection, so they go before the inner integration shuts down. The
    // destructor's own reset of an already empty pointer does nothing.
    colours_.reset();
    xcb_->destroy();
}

QPlatformFontDatabase* XcbPaletteIntegration::fontDatabase() const {
    return xcb_->fontDatabase();
}

#ifndef QT_NO_CLIPBOARD
QPlatformClipboard* XcbPaletteIntegration::clipboard() const {
    return xcb_->clipboard();
}
#endif

#if QT_CONFIG(draganddrop)
QPlatformDrag* XcbPaletteIntegration::drag() const {
    return xcb_->drag();
}
#endif

QPlatformInputContext* XcbPaletteIntegration::inputContext() const {
    return xcb_->inputContext();
}

#if QT_CONFIG(accessibility)
QPlatformAccessibility* XcbPaletteIntegration::accessibility() const {
    return xcb_->accessibility();
}
#endif

// Gives the wrapper and not the inner interface, so that resource requests pass through it. This
// class keeps ownership.
QPlatformNativeInterface* XcbPaletteIntegration::nativeInterface() const {
    return nativeInterface_.get();
}

QPlatformServices* XcbPaletteIntegration::services() const {
    return xcb_->services();
}

// The base class has a default for this, as for many of these calls, so a forward left out would
// still compile and quietly lose the X11 behaviour.
QVariant XcbPaletteIntegration::styleHint(StyleHint hint) const {
    return xcb_->styleHint(hint);
}

Qt::WindowState XcbPaletteIntegration::defaultWindowState(Qt::WindowFlags flags) const {
    return xcb_->defaultWindowState(flags);
}

Qt::KeyboardModifiers XcbPaletteIntegration::queryKeyboardModifiers() const {
    return xcb_->queryKeyboardModifiers();
}

QList<int> XcbPaletteIntegration::possibleKeys(const QKeyEvent* event) const {
    return xcb_->possibleKeys(event);
}

QStringList XcbPaletteIntegration::themeNames() const {
    return xcb_->themeNames();
}

QPlatformTheme* XcbPaletteIntegration::createPlatformTheme(const QString& name) const {
    return xcb_->createPlatformTheme(name);
}

QPlatformOffscreenSurface*
XcbPaletteIntegration::createPlatformOffscreenSurface(QOffscreenSurface* surface) const {
    return xcb_->createPlatformOffscreenSurface(surface);
}

#ifndef QT_NO_SESSIONMANAGER
QPlatformSessionManager*
XcbPaletteIntegration::createPlatformSessionManager(const QString& id, const QString& key) const {
    return xcb_->createPlatformSessionManager(id, key);
}
#endif

void XcbPaletteIntegration::sync() {
    xcb_->sync();
}

void XcbPaletteIntegration::setApplicationIcon(const QIcon& icon) const {
    xcb_->setApplicationIcon(icon);
}

void XcbPaletteIntegration::beep() const {
    xcb_->beep();
}

void XcbPaletteIntegration::quit() const {
    xcb_->quit();
}

#if QT_CONFIG(vulkan)
QPlatformVulkanInstance*
XcbPaletteIntegration::createPlatformVulkanInstance(QVulkanInstance* instance) const {
    return xcb_->createPlatformVulkanInstance(instance);
}
#endif

#endif
