#pragma once

#include <QImage>
#include <qpa/qplatformbackingstore.h>

#include <xcb/xcb.h>

class XcbColormapCells;

// Qt's X11 backing store has no image format for an 8-bit colour-mapped
// visual, so nothing could paint. This one paints into an ordinary 32-bit
// image and, when the window is flushed, sends each pixel as the nearest
// colour among the cells the program shares in the default colour map.
class XcbColormapBackingStore : public QPlatformBackingStore {
public:
    XcbColormapBackingStore(QWindow* window, xcb_connection_t* connection,
                            const xcb_screen_t& screen, XcbColormapCells& cells);
    ~XcbColormapBackingStore() override;

    QPaintDevice* paintDevice() override { return &image_; }
    QImage toImage() const override { return image_; }
    void resize(const QSize& size, const QRegion& staticContents) override;
    void beginPaint(const QRegion& region) override;
    void flush(QWindow* window, const QRegion& region, const QPoint& offset) override;

private:
    void UseSharedColormap(xcb_window_t window);
    void PutRect(xcb_window_t window, const QRect& source, const QPoint& target);

    xcb_connection_t* connection_;
    const xcb_screen_t& screen_;
    XcbColormapCells& cells_;
    xcb_gcontext_t gc_ = 0;
    xcb_window_t gcWindow_ = 0;
    QImage image_;
    QSize size_;
};
