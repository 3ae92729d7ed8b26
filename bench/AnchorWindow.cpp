// The anchors the program's start and repaint are measured against: a bare Qt
// window of the main window's size and colour that draws one line of DejaVu
// Sans text and, built with MEAN_FLOOR_PICTURES, also the four photographs,
// decoded with plain libjpeg inside its first paint into fresh memory and
// shrunk by nearest samples. Prints the moment its first paint is on the
// screen, then the median time of a full repaint, and quits.
#include "bench/PaintedMoment.h"
#include "bench/RepaintTiming.h"

#include <QApplication>
#include <QPainter>
#include <QResource>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <vector>

#ifdef MEAN_FLOOR_PICTURES
#include <jpeglib.h>
#endif

namespace {

#ifdef MEAN_FLOOR_PICTURES
struct FloorPicture {
    const char* resource;
    QRect box;
    QImage bitmap;
};

void FreePixels(void* pixels) {
    std::free(pixels);
}

// JDCT_FLOAT, fancy upsampling, RGB, full size, into freshly allocated rows.
QImage PlainDecode(const QString& resource) {
    const QResource stream(resource);
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, stream.data(), static_cast<unsigned long>(stream.size()));
    jpeg_read_header(&info, TRUE);
    info.dct_method = JDCT_FLOAT;
    info.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&info);
    const int stride = static_cast<int>(info.output_width) * 3;
    auto* pixels = static_cast<uchar*>(std::malloc(std::size_t(stride) * info.output_height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + std::size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    QImage bitmap(pixels, static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                  stride, QImage::Format_RGB888, FreePixels, pixels);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return bitmap;
}

// The largest rectangle of the bitmap's proportions in the box's top-left corner.
QRect Fitted(const QSize& bitmap, const QRect& box) {
    QSize size = bitmap.scaled(box.size(), Qt::KeepAspectRatio);
    return {box.topLeft(), size};
}

QImage NearestShrink(const QImage& bitmap, QSize size) {
    QImage shrunk(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const uchar* source =
            bitmap.constScanLine(int((2LL * y + 1) * bitmap.height() / (2LL * size.height())));
        auto* target = reinterpret_cast<QRgb*>(shrunk.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const uchar* pixel =
                source + 3 * ((2LL * x + 1) * bitmap.width() / (2LL * size.width()));
            target[x] = qRgb(pixel[0], pixel[1], pixel[2]);
        }
    }
    return shrunk;
}
#endif

class AnchorWindow : public QWidget {
public:
    AnchorWindow() {
        QPalette yellow = palette();
        yellow.setColor(QPalette::Window, QColor(255, 255, 0));
        setPalette(yellow);
        setAutoFillBackground(true);
        QFont text(QStringLiteral("DejaVu Sans"));
        text.setPixelSize(11);
        setFont(text);
        move(192, 114);
        resize(696, 480);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawText(QPoint(408, 200), QStringLiteral(" Середнє арифм."));
#ifdef MEAN_FLOOR_PICTURES
        for (FloorPicture& picture : pictures_) {
            if (picture.bitmap.isNull()) {
                picture.bitmap = PlainDecode(QString::fromLatin1(picture.resource));
            }
            const QRect target = Fitted(picture.bitmap.size(), picture.box);
            painter.drawImage(target.topLeft(), NearestShrink(picture.bitmap, target.size()));
        }
#endif
        if (!painted_) {
            painted_ = true;
            QTimer::singleShot(0, this, &AnchorWindow::Finish);
        }
    }

private:
    void Finish() {
        PrintPaintedMoment();
        std::printf("%.4f\n", MedianRepaintMilliseconds(*this));
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    bool painted_ = false;
#ifdef MEAN_FLOOR_PICTURES
    std::vector<FloorPicture> pictures_{
        {":/floor/portrait.jpg", QRect(24, 16, 100, 153), {}},
        {":/floor/crystals.jpg", QRect(144, 16, 100, 153), {}},
        {":/floor/penguins.jpg", QRect(264, 16, 100, 153), {}},
        {":/floor/computer.jpg", QRect(48, 248, 100, 97), {}},
    };
#endif
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication application(argc, argv);
    AnchorWindow window;
    window.show();
    return application.exec();
}
