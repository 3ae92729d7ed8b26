#pragma once

#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformnativeinterface.h>

// The X11 native interface, passed through, for the colour-map integration. Qt's
// own one answers the accessibility bus query by treating the application's
// integration as its own class, which it is not here; that one query is
// answered here instead.
class XcbColormapNativeInterface : public QPlatformNativeInterface,
                                   public QNativeInterface::QX11Application {
    Q_OBJECT
public:
    explicit XcbColormapNativeInterface(QPlatformNativeInterface& xcb);

    // What differs from Qt's X11 native interface.
    void* nativeResourceForIntegration(const QByteArray& resource) override;
    Display* display() const override;
    xcb_connection_t* connection() const override;

    // Passed through unchanged (XcbColormapForwarders.cpp).
    void* nativeResourceForContext(const QByteArray& resource, QOpenGLContext* context) override;
    void* nativeResourceForScreen(const QByteArray& resource, QScreen* screen) override;
    void* nativeResourceForWindow(const QByteArray& resource, QWindow* window) override;
    void* nativeResourceForBackingStore(const QByteArray& resource,
                                        QBackingStore* backingStore) override;
#ifndef QT_NO_CURSOR
    void* nativeResourceForCursor(const QByteArray& resource, const QCursor& cursor) override;
#endif
    NativeResourceForIntegrationFunction
    nativeResourceFunctionForIntegration(const QByteArray& resource) override;
    NativeResourceForContextFunction
    nativeResourceFunctionForContext(const QByteArray& resource) override;
    NativeResourceForScreenFunction
    nativeResourceFunctionForScreen(const QByteArray& resource) override;
    NativeResourceForWindowFunction
    nativeResourceFunctionForWindow(const QByteArray& resource) override;
    NativeResourceForBackingStoreFunction
    nativeResourceFunctionForBackingStore(const QByteArray& resource) override;
    QFunctionPointer platformFunction(const QByteArray& function) const override;
    QVariantMap windowProperties(QPlatformWindow* window) const override;
    QVariant windowProperty(QPlatformWindow* window, const QString& name) const override;
    QVariant windowProperty(QPlatformWindow* window, const QString& name,
                            const QVariant& defaultValue) const override;
    void setWindowProperty(QPlatformWindow* window, const QString& name,
                           const QVariant& value) override;

private:
    QByteArray* AccessibilityBusAddress() const;

    QPlatformNativeInterface& xcb_;
    QNativeInterface::QX11Application* x11_;
};
