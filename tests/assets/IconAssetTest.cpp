// The program icon: one 32 x 32 image in 16 colours with a transparency mask,
// and a PNG of the same picture.
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QtEndian>

namespace {

// Takes the icon file apart byte by byte and compares its picture with the PNG pixel by pixel.
// readAsset fetches a whole file, or an empty array if it cannot be opened. iconPicture turns the
// icon's bytes into an image at fixed offsets and without a size check, so it needs the layout
// that icoHoldsOne16ColourImageWithMask verifies. Only the last test lets Qt read the icon format
// itself.
QByteArray readAsset(const QString& name) {
    QFile file(QStringLiteral(MEAN_ASSETS_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Works at any offset, aligned or not, but the caller must see to it that the bytes exist.
quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

constexpr int kSize = 32;
constexpr qsizetype kDirectory = 6 + 16;
constexpr qsizetype kHeader = 40;
constexpr qsizetype kColorTable = 16 * 4;
constexpr qsizetype kColourBytes = kSize * kSize / 2; // 4 bits per pixel
// The parts after the directory come to 40 + 64 + 512 + 128 = 744 bytes.
constexpr qsizetype kMaskBytes = kSize * (kSize / 8); // 1 bit per pixel, rows of 4 bytes

// The icon's picture as ARGB, read straight from its bitmap and mask, so the
// test does not depend on an image plugin's reading of the format.
QImage iconPicture(const QByteArray& ico) {
    // The directory entry starts at byte 6 and holds the picture's file offset 12 bytes in.
    const qsizetype bitmap = u32(ico, 18);
    const qsizetype colours = bitmap + kHeader + kColorTable;
    const qsizetype mask = colours + kColourBytes;
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    for (int y = 0; y < kSize; ++y) {
        const int row = kSize - 1 - y; // stored bottom-up
        for (int x = 0; x < kSize; ++x) {
            const auto packed = static_cast<unsigned char>(ico[colours + row * 16 + x / 2]);
            // Two pixels share a byte, the left one in the high half: 0x3A gives index 3 for an
            // even x and 10 for the odd x after it.
            const int index = x % 2 ? packed & 0x0F : packed >> 4;
            const auto maskByte = static_cast<unsigned char>(ico[mask + row * 4 + x / 8]);
            // The leftmost pixel has the highest bit, and a set bit means transparent. For x = 10
            // that is byte 1 of the row, bit 0x20.
            const bool clear = maskByte & (0x80 >> (x % 8));
            const qsizetype entry = bitmap + kHeader + 4 * index;
            // Colour table entries are stored as blue, green, red and a spare byte, so red is read
            // from the third.
            const QRgb colour = qRgb(static_cast<unsigned char>(ico[entry + 2]),
                                     static_cast<unsigned char>(ico[entry + 1]),
                                     static_cast<unsigned char>(ico[entry]));
            image.setPixel(x, y, clear ? qRgba(0, 0, 0, 0) : colour);
        }
    }
    return image;
}

} // namespace

class IconAssetTest : public QObject {
    Q_OBJECT

private slots:
    void icoHoldsOne16ColourImageWithMask();
    void maskLeavesCornersClearAndCentreOpaque();
    void pngShowsTheSamePicture();
    void qtLoadsTheIcon();
};

void IconAssetTest::icoHoldsOne16ColourImageWithMask() {
    const QByteArray ico = readAsset(QStringLiteral("mean.ico"));
    // Every directory field read below lies in these 22 bytes.
    QVERIFY(ico.size() >= kDirectory);
    QCOMPARE(u16(ico, 0), 0);
    QCOMPARE(u16(ico, 2), 1); // icon, not cursor
    QCOMPARE(u16(ico, 4), 1); // one image
    QCOMPARE(static_cast<unsigned char>(ico[6]), kSize);
    QCOMPARE(static_cast<unsigned char>(ico[7]), kSize);
    QCOMPARE(static_cast<unsigned char>(ico[8]), 16);
    QCOMPARE(u16(ico, 12), 4);

    const quint32 length = u32(ico, 14);
    const quint32 offset = u32(ico, 18);
    QCOMPARE(qsizetype(offset) + qsizetype(length), ico.size());
    // Header, colour table, colour bitmap and the AND mask behind it.
    QCOMPARE(qsizetype(length), kHeader + kColorTable + kColourBytes + kMaskBytes);
    QCOMPARE(u32(ico, offset), quint32(kHeader));
    QCOMPARE(u32(ico, offset + 4), quint32(kSize));
    QCOMPARE(u32(ico, offset + 8), quint32(2 * kSize)); // colour plus mask rows
    QCOMPARE(u16(ico, offset + 14), 4);
    QCOMPARE(u32(ico, offset + 16), 0u); // uncompressed
}

void IconAssetTest::maskLeavesCornersClearAndCentreOpaque() {
    const QImage picture = iconPicture(readAsset(QStringLiteral("mean.ico")));
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(qAlpha(picture.pixel(corner)), 0);
    QCOMPARE(qAlpha(picture.pixel(16, 16)), 255);
}

void IconAssetTest::pngShowsTheSamePicture() {
    QImage png;
    QVERIFY(png.loadFromData(readAsset(QStringLiteral("mean.png")), "PNG"));
    QCOMPARE(png.size(), QSize(kSize, kSize));
    QVERIFY(png.hasAlphaChannel());
    png = png.convertToFormat(QImage::Format_ARGB32);

    const QImage ico = iconPicture(readAsset(QStringLiteral("mean.ico")));
    QSet<QRgb> colours;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const QRgb p = png.pixel(x, y);
            // The mask has one bit per pixel, so the icon has no half-transparent pixels and the
            // PNG must have none either.
            QVERIFY(qAlpha(p) == 0 || qAlpha(p) == 255);
            if (qAlpha(p) == 255)
                colours.insert(p);
            QCOMPARE(qAlpha(p) == 0 ? 0u : p, ico.pixel(x, y));
        }
    QVERIFY(colours.size() <= 16);
}

void IconAssetTest::qtLoadsTheIcon() {
    QImage image;
    QVERIFY(image.loadFromData(readAsset(QStringLiteral("mean.ico")), "ICO"));
    QCOMPARE(image.size(), QSize(kSize, kSize));
    QVERIFY(image.hasAlphaChannel());
}

QTEST_MAIN(IconAssetTest)
#include "IconAssetTest.moc"
