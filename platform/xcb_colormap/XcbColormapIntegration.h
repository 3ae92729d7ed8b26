/*
 * Stands in for a complete platform integration that it owns: Qt talks to this object, and the
 * wrapped one does nearly all the work. A request for a backing store takes the connection from
 * the native interface wrapper, allocates the colour cells if there are none yet, and gives both
 * to the new store. destroy() or the destructor releases the cells while the connection is still
 * open.
 */
#pragma once

#include <qpa/qplatformintegration.h>

#include <memory>

#include <xcb/xcb.h>

// Declaring these is enough for the unique_ptr members below; the .cpp that creates and deletes
// them includes the full types.
class XcbColormapCells;
class XcbColormapNativeInterface;

// Qt's own X11 integration, with one difference: windows paint through a
// backing store that can reach a colour-mapped screen of 8 or fewer bits per
// pixel, where Qt's own store has no image format. Everything else is Qt's.
class XcbColormapIntegration : public QPlatformIntegration {
public:
    // Takes over Qt's X11 integration.
    explicit XcbColormapIntegration(QPlatformIntegration* xcb);
    // Defined in the .cpp because deleting the two forward-declared types needs their full
    // definitions, which a file including only this header does not have.
    ~XcbColormapIntegration() override;

    // What differs from Qt's X11 integration.
    QPlatformBackingStore* createPlatformBackingStore(QWindow* window) const override;
    // Denies the OpenGL capabilities so that Qt keeps to raster painting; the rest are answered by
    // X11.
    bool hasCapability(Capability cap) const override;
    QPlatformNativeInterface* nativeInterface() const override;
    void destroy() override;

    // Passed through unchanged (XcbColormapForwarders.cpp).
    QPlatformPixmap* createPlatformPixmap(QPlatformPixmap::PixelType type) const override;
    QPlatformWindow* createPlatformWindow(QWindow* window) const override;
    QPlatformWindow* createForeignWindow(QWindow* window, WId nativeHandle) const override;
#ifndef QT_NO_OPENGL
    QPlatformOpenGLContext* createPlatformOpenGLContext(QOpenGLContext* context) const override;
    QOpenGLContext::OpenGLModuleType openGLModuleType() override;
#endif
    QPlatformSharedGraphicsCache* createPlatformSharedGraphicsCache(const char* id) const override;
    QPaintEngine* createImagePaintEngine(QPaintDevice* paintDevice) const override;
    QAbstractEventDispatcher* createEventDispatcher() const override;
    void initialize() override;
    QPlatformFontDatabase* fontDatabase() const override;
#ifndef QT_NO_CLIPBOARD
    QPlatformClipboard* clipboard() const override;
#endif
#if QT_CONFIG(draganddrop)
    QPlatformDrag* drag() const override;
#endif
    QPlatformInputContext* inputContext() const override;
#if QT_CONFIG(accessibility)
    QPlatformAccessibility* accessibility() const override;
#endif
    QPlatformServices* services() const override;
    QVariant styleHint(StyleHint hint) const override;
    Qt::WindowState defaultWindowState(Qt::WindowFlags flags) const override;
    Qt::KeyboardModifiers queryKeyboardModifiers() const override;
    QList<int> possibleKeys(const QKeyEvent* event) const override;
    QStringList themeNames() const override;
    QPlatformTheme* createPlatformTheme(const QString& name) const override;
    QPlatformOffscreenSurface*
    createPlatformOffscreenSurface(QOffscreenSurface* surface) const override;
#ifndef QT_NO_SESSIONMANAGER
    QPlatformSessionManager* createPlatformSessionManager(const QString& id,
                                                          const QString& key) const override;
#endif
    void sync() override;
    void setApplicationIcon(const QIcon& icon) const override;
    void beep() const override;
    void quit() const override;
#if QT_CONFIG(vulkan)
    QPlatformVulkanInstance* createPlatformVulkanInstance(QVulkanInstance* instance) const override;
#endif

private:
    // Creates the cells at the first call and returns the same ones until they are reset. It is
    // const so that createPlatformBackingStore can call it, which is why cells_ is mutable.
    XcbColormapCells& Cells() const;

    // Declared first and so destroyed last: both members below depend on it.
    std::unique_ptr<QPlatformIntegration> xcb_;
    std::unique_ptr<XcbColormapNativeInterface> nativeInterface_;
    // Null until the first backing store is asked for, and again after destroy().
    mutable std::unique_ptr<XcbColormapCells> cells_;
};
