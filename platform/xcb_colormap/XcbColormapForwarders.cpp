// Every virtual function of Qt's QPlatformIntegration and
// QPlatformNativeInterface that the colour-map integration does not change,
// passed to Qt's own X11 integration. This is the list to check on a Qt
// upgrade, against qpa/qplatformintegration.h and
// qpa/qplatformnativeinterface.h: a virtual function Qt adds and this list
// lacks answers with the base class's default instead of X11's, and one whose
// signature changes no longer overrides (the build says so: each is
// declared `override`). The functions that do differ are beside their class.

#include "platform/xcb_colormap/XcbColormapIntegration.h"
#include "platform/xcb_colormap/XcbColormapNativeInterface.h"

#include <QVariant>

// The result comes from the wrapped integration, and this class neither keeps nor deletes it. The
// same holds for the other create functions passed on below.
QPlatformPixmap*
XcbColormapIntegration::createPlatformPixmap(QPlatformPixmap::PixelType type) const {
    return xcb_->createPlatformPixmap(type);
}

// The window stays Qt's own X11 window. What lets it show on a colour-mapped screen is the store
// from createPlatformBackingStore, which is not forwarded, so code that relies on an X11 platform
// window still gets one.
QPlatformWindow* XcbColormapIntegration::createPlatformWindow(QWindow* window) const {
    return xcb_->createPlatformWindow(window);
}

// The base class wraps no foreign windows and answers null; X11's integration is the one that can
// make a window from a native handle.
QPlatformWindow* XcbColormapIntegration::createForeignWindow(QWindow* window, WId handle) const {
    return xcb_->createForeignWindow(window, handle);
}

#ifndef QT_NO_OPENGL
// hasCapability denies OpenGL, but that only advises the caller: a context asked for anyway is
// still left to X11's integration to make or refuse.
QPlatformOpenGLContext*
XcbColormapIntegration::createPlatformOpenGLContext(QOpenGLContext* context) const {
    return xcb_->createPlatformOpenGLContext(context);
}

// Not const, unlike most of its neighbours, because the base class declares it so; with const
// added it would no longer override.
QOpenGLContext::OpenGLModuleType XcbColormapIntegration::openGLModuleType() {
    return xcb_->openGLModuleType();
}
#endif

QPlatformSharedGraphicsCache*
XcbColormapIntegration::createPlatformSharedGraphicsCache(const char* id) const {
    return xcb_->createPlatformSharedGraphicsCache(id);
}

QPaintEngine* XcbColormapIntegration::createImagePaintEngine(QPaintDevice* paintDevice) const {
    return xcb_->createImagePaintEngine(paintDevice);
}

// Pure virtual in the base class, so without it no object of this class could be made. It has to
// be X11's dispatcher, as that one delivers the events of the wrapped integration's connection.
QAbstractEventDispatcher* XcbColormapIntegration::createEventDispatcher() const {
    return xcb_->createEventDispatcher();
}

// Qt calls this once the event dispatcher exists, so the wrapped integration can set up what
// depends on one. No colour cells are allocated here; Cells() does that for the first backing
// store.
void XcbColormapIntegration::initialize() {
    xcb_->initialize();
}

QPlatformFontDatabase* XcbColormapIntegration::fontDatabase() const {
    return xcb_->fontDatabase();
}

#ifndef QT_NO_CLIPBOARD
// The condition round this definition must stay the same as the one round its declaration in the
// header. If they differ, the build has either a definition with no declaration or a virtual
// function with no body.
QPlatformClipboard* XcbColormapIntegration::clipboard() const {
    return xcb_->clipboard();
}
#endif

#if QT_CONFIG(draganddrop)
QPlatformDrag* XcbColormapIntegration::drag() const {
    return xcb_->drag();
}
#endif

// Asked afresh at each call and not cached, so a context that the wrapped integration creates or
// replaces later is seen at once.
QPlatformInputContext* XcbColormapIntegration::inputContext() const {
    return xcb_->inputContext();
}

#if QT_CONFIG(accessibility)
QPlatformAccessibility* XcbColormapIntegration::accessibility() const {
    return xcb_->accessibility();
}
#endif

QPlatformServices* XcbColormapIntegration::services() const {
    return xcb_->services();
}

QVariant XcbColormapIntegration::styleHint(StyleHint hint) const {
    return xcb_->styleHint(hint);
}

Qt::WindowState XcbColormapIntegration::defaultWindowState(Qt::WindowFlags flags) const {
    return xcb_->defaultWindowState(flags);
}

// The base class would report the modifiers of the last event Qt handled, while X11's integration
// asks the server for their present state.
Qt::KeyboardModifiers XcbColormapIntegration::queryKeyboardModifiers() const {
    return xcb_->queryKeyboardModifiers();
}

QList<int> XcbColormapIntegration::possibleKeys(const QKeyEvent* event) const {
    return xcb_->possibleKeys(event);
}

// Goes together with createPlatformTheme: Qt takes a name from this list and hands it to that
// function, so both have to reach the same integration or the name may mean nothing there.
QStringList XcbColormapIntegration::themeNames() const {
    return xcb_->themeNames();
}

QPlatformTheme* XcbColormapIntegration::createPlatformTheme(const QString& name) const {
    return xcb_->createPlatformTheme(name);
}

QPlatformOffscreenSurface*
XcbColormapIntegration::createPlatformOffscreenSurface(QOffscreenSurface* surface) const {
    return xcb_->createPlatformOffscreenSurface(surface);
}

#ifndef QT_NO_SESSIONMANAGER
QPlatformSessionManager*
XcbColormapIntegration::createPlatformSessionManager(const QString& id, const QString& key) const {
    return xcb_->createPlatformSessionManager(id, key);
}
#endif

void XcbColormapIntegration::sync() {
    xcb_->sync();
}

void XcbColormapIntegration::setApplicationIcon(const QIcon& icon) const {
    xcb_->setApplicationIcon(icon);
}

void XcbColormapIntegration::beep() const {
    xcb_->beep();
}

void XcbColormapIntegration::quit() const {
    xcb_->quit();
}

#if QT_CONFIG(vulkan)
QPlatformVulkanInstance*
XcbColormapIntegration::createPlatformVulkanInstance(QVulkanInstance* instance) const {
    return xcb_->createPlatformVulkanInstance(instance);
}
#endif

// From here on xcb_ is a plain reference, not an owner: the interface belongs to the wrapped
// integration, which has to outlive this object. The resource name is not looked at here; only
// nativeResourceForIntegration does that.
void* XcbColormapNativeInterface::nativeResourceForContext(const QByteArray& resource,
                                                           QOpenGLContext* context) {
    return xcb_.nativeResourceForContext(resource, context);
}

void* XcbColormapNativeInterface::nativeResourceForScreen(const QByteArray& resource,
                                                          QScreen* screen) {
    return xcb_.nativeResourceForScreen(resource, screen);
}

// As createPlatformWindow is forwarded too, the platform window behind this argument is Qt's own,
// and a lookup that counts on that class still works.
void* XcbColormapNativeInterface::nativeResourceForWindow(const QByteArray& resource,
                                                          QWindow* window) {
    return xcb_.nativeResourceForWindow(resource, window);
}

// Unlike a window, a backing store made by this integration is an XcbColormapBackingStore and not
// Qt's X11 class, so whatever answers here must not count on the latter.
void* XcbColormapNativeInterface::nativeResourceForBackingStore(const QByteArray& resource,
                                                                QBackingStore* backingStore) {
    return xcb_.nativeResourceForBackingStore(resource, backingStore);
}

#ifndef QT_NO_CURSOR
void* XcbColormapNativeInterface::nativeResourceForCursor(const QByteArray& resource,
                                                          const QCursor& cursor) {
    return xcb_.nativeResourceForCursor(resource, cursor);
}
#endif

// Returns the function X11's interface has for the name. Calling that function does not pass
// through nativeResourceForIntegration, whose own answer serves direct queries.
QPlatformNativeInterface::NativeResourceForIntegrationFunction
XcbColormapNativeInterface::nativeResourceFunctionForIntegration(const QByteArray& resource) {
    return xcb_.nativeResourceFunctionForIntegration(resource);
}

QPlatformNativeInterface::NativeResourceForContextFunction
XcbColormapNativeInterface::nativeResourceFunctionForContext(const QByteArray& resource) {
    return xcb_.nativeResourceFunctionForContext(resource);
}

QPlatformNativeInterface::NativeResourceForScreenFunction
XcbColormapNativeInterface::nativeResourceFunctionForScreen(const QByteArray& resource) {
    return xcb_.nativeResourceFunctionForScreen(resource);
}

QPlatformNativeInterface::NativeResourceForWindowFunction
XcbColormapNativeInterface::nativeResourceFunctionForWindow(const QByteArray& resource) {
    return xcb_.nativeResourceFunctionForWindow(resource);
}

QPlatformNativeInterface::NativeResourceForBackingStoreFunction
XcbColormapNativeInterface::nativeResourceFunctionForBackingStore(const QByteArray& resource) {
    return xcb_.nativeResourceFunctionForBackingStore(resource);
}

QFunctionPointer XcbColormapNativeInterface::platformFunction(const QByteArray& function) const {
    return xcb_.platformFunction(function);
}

QVariantMap XcbColormapNativeInterface::windowProperties(QPlatformWindow* window) const {
    return xcb_.windowProperties(window);
}

// Both overloads are passed on separately: overriding one alone would hide the other in this class
// and leave it with the base class's behaviour.
QVariant XcbColormapNativeInterface::windowProperty(QPlatformWindow* window,
                                                    const QString& name) const {
    return xcb_.windowProperty(window, name);
}

QVariant XcbColormapNativeInterface::windowProperty(QPlatformWindow* window, const QString& name,
                                                    const QVariant& defaultValue) const {
    return xcb_.windowProperty(window, name, defaultValue);
}

// When the wrapped interface emits windowPropertyChanged for this, the connection made in the
// constructor repeats the signal from this object.
void XcbColormapNativeInterface::setWindowProperty(QPlatformWindow* window, const QString& name,
                                                   const QVariant& value) {
    xcb_.setWindowProperty(window, name, value);
}
