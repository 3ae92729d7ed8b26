/*
 * Shows window contents on a colour-mapped screen by keeping them in a 32-bit RGB image and
 * sending changed parts to the X server as 8-bit pixels. resize only notes the size, and
 * beginPaint makes the image to match. flush prepares the window's colour map and graphics
 * context, then has PutRect convert and send each rectangle. The connection must still be open
 * when the store is destroyed, as the context is freed through it.
 */
#include "platform/xcb_colormap/XcbColormapBackingStore.h"

#include "platform/xcb_colormap/XcbColormapCells.h"

#include <QWindow>
#include <algorithm>
#include <vector>

namespace {
// Rows of an 8-bit Z image are padded to 32 bits.
int PaddedRowBytes(int width) {
    // Adding 3 and clearing the two lowest bits rounds up to a multiple of 4: 5 gives 8, and 8
    // stays 8.
    return (width + 3) & ~3;
}
} // namespace

XcbColormapBackingStore::XcbColormapBackingStore(QWindow* window, xcb_connection_t* connection,
                                                 const xcb_screen_t& screen,
                                                 XcbColormapCells& cells)
    : QPlatformBackingStore(window), connection_(connection), screen_(screen), cells_(cells) {}

XcbColormapBackingStore::~XcbColormapBackingStore() {
    if (gc_ != 0) {
        xcb_free_gc(connection_, gc_);
    }
}

void XcbColormapBackingStore::resize(const QSize& size, const QRegion&) {
    size_ = size;
}

// Qt repaints the whole window after a resize, so the old contents need not move over.
void XcbColormapBackingStore::beginPaint(const QRegion&) {
    // An image of the right size is kept, so what lies outside the region being painted survives.
    if (image_.size() != size_) {
        image_ = QImage(size_, QImage::Format_RGB32);
    }
}

// Qt gives each window a colour map of its own, empty; the shared default map
// holds the program's cells and is always installed.
void XcbColormapBackingStore::UseSharedColormap(xcb_window_t window) {
    // gcWindow_ is the window prepared last. Further flushes to it stop here, while another window
    // gets the colour map and a new context in place of the old one.
    if (gcWindow_ == window) {
        return;
    }
    const std::uint32_t colormap = cells_.Colormap();
    xcb_change_window_attributes(connection_, window, XCB_CW_COLORMAP, &colormap);
    if (gc_ != 0) {
        xcb_free_gc(connection_, gc_);
    }
    gc_ = xcb_generate_id(connection_);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    gcWindow_ = window;
}

void XcbColormapBackingStore::flush(QWindow* window, const QRegion& region, const QPoint& offset) {
    if (image_.isNull() || window == nullptr) {
        return;
    }
    const auto target = static_cast<xcb_window_t>(window->winId());
    UseSharedColormap(target);
    const QRect bounds = image_.rect();
    for (const QRect& rect : region) {
        // The region is in window coordinates and the offset leads into the image: a rectangle at
        // (0,0) with offset (10,20) is read at (10,20), and taking the offset off again gives the
        // target (0,0). Clipping keeps PutRect's reads inside the image.
        const QRect source = rect.translated(offset).intersected(bounds);
        if (!source.isEmpty()) {
            PutRect(target, source, source.topLeft() - offset);
        }
    }
    // xcb only queues requests, so without this the new contents could wait in its buffer.
    xcb_flush(connection_);
}

void XcbColormapBackingStore::PutRect(xcb_window_t window, const QRect& source,
                                      const QPoint& target) {
    const int rowBytes = PaddedRowBytes(source.width());
    // A request may carry only so many bytes; large areas go in bands of rows.
    const std::size_t requestBytes = std::size_t(xcb_get_maximum_request_length(connection_)) * 4;
    // xcb gives the limit in 4-byte units, hence the 4 above, and 64 bytes are left for the
    // request's header. A limit of 262140 bytes with rows of 1000 gives 262 rows. At least one row
    // is taken, or the loop would not advance.
    const int bandRows = std::max(1, int((requestBytes - 64) / std::size_t(rowBytes)));
    std::vector<std::uint8_t> band;
    for (int top = 0; top < source.height(); top += bandRows) {
        const int rows = std::min(bandRows, source.height() - top);
        // Sized afresh, as the last band may be shorter; the zeros also fill the padding at the
        // row ends.
        band.assign(std::size_t(rowBytes) * rows, 0);
        for (int row = 0; row < rows; ++row) {
            const auto* line =
                reinterpret_cast<const QRgb*>(image_.constScanLine(source.top() + top + row)) +
                source.left();
            std::uint8_t* out = band.data() + std::size_t(row) * rowBytes;
            for (int x = 0; x < source.width(); ++x) {
                // The mask drops the top byte, which holds no colour in RGB32, leaving 0xRRGGBB.
                out[x] = cells_.PixelFor(line[x] & 0xffffffu);
            }
        }
        // Each band lands `top` rows below the target, so with 262 rows a band the second starts
        // at target.y() + 262.
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc_,
                      std::uint16_t(source.width()), std::uint16_t(rows), std::int16_t(target.x()),
                      std::int16_t(target.y() + top), 0, screen_.root_depth,
                      std::uint32_t(band.size()), band.data());
    }
}
