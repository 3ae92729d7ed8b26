// The committed photographs must keep the exact stream structure the picture
// boxes were written for; a careless re-encode (progressive, restart markers,
// another subsampling, a JFIF block on the Exif picture) fails here.
#include "tests/assets/JpegStructure.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <stdexcept>

namespace {

// Examines each photograph twice from one table of rows: structure compares what
// JpegStructure::parse finds in the raw stream, and content lets Qt decode the picture and
// measures how colourful it is. Leading says which kind of block a stream must open with, and so
// which half of the checks at the end of structure applies. The two walker tests feed the parser
// altered streams, to show that it notices extra bytes and refuses incomplete input.
enum class Leading { Jfif, Exif };

QByteArray readAsset(const QString& name) {
    QFile file(QStringLiteral(MEAN_ASSETS_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Largest difference between the colour channels of any pixel.
int largestChannelSpread(const QImage& image) {
    int spread = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            // For red 120, green 124 and blue 118 the differences are 4, 6 and 2, so the pixel
            // counts as 6; pure grey gives 0.
            spread = std::max({spread, std::abs(r - g), std::abs(g - b), std::abs(r - b)});
        }
    return spread;
}

} // namespace

// Stands outside the unnamed namespace because it specialises a Qt template, which has to be done
// at global scope.
Q_DECLARE_METATYPE(Leading)

class JpegAssetsTest : public QObject {
    Q_OBJECT

private slots:
    void structure_data();
    void structure();
    void content_data() { structure_data(); }
    void content();
    void walkerSeesBytesAfterEnd();
    void walkerRejectsCutStream();
};

void JpegAssetsTest::structure_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("lumaH");
    QTest::addColumn<int>("lumaV");
    QTest::addColumn<Leading>("leading");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<bool>("monochrome");

    QTest::newRow("portrait") << "portrait.jpg" << 200 << 300 << 2 << 2 << Leading::Jfif << 20000
                              << true;
    QTest::newRow("crystals") << "crystals.jpg" << 200 << 300 << 2 << 2 << Leading::Jfif << 20000
                              << false;
    QTest::newRow("penguins") << "penguins.jpg" << 200 << 300 << 2 << 2 << Leading::Jfif << 20000
                              << false;
    QTest::newRow("computer") << "computer.jpg" << 1600 << 1200 << 2 << 1 << Leading::Exif
                              << 1000000 << false;
}

void JpegAssetsTest::structure() {
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, lumaH);
    QFETCH(int, lumaV);
    QFETCH(Leading, leading);
    QFETCH(int, maxBytes);

    const QByteArray stream = readAsset(file);
    // A file that could not be opened comes back empty, and is reported by name here before the
    // parser sees it.
    QVERIFY2(!stream.isEmpty(), qPrintable(file));
    QVERIFY(stream.size() <= maxBytes);
    const JpegStructure jpeg = JpegStructure::parse(stream);

    QCOMPARE(jpeg.frameMarker, 0xC0); // baseline sequential, Huffman
    QVERIFY(jpeg.hasHuffmanTables);
    QCOMPARE(jpeg.precision, 8);
    QCOMPARE(jpeg.width, width);
    QCOMPARE(jpeg.height, height);
    QCOMPARE(jpeg.components.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(jpeg.components[i].id, i + 1);
        // Only the first component, the brightness, is sampled more densely. With factors 2 and 2
        // a 200 x 300 picture has colour planes of 100 x 150; with 2 and 1, as for 1600 x 1200,
        // they are 800 x 1200.
        QCOMPARE(jpeg.components[i].horizontal, i == 0 ? lumaH : 1);
        QCOMPARE(jpeg.components[i].vertical, i == 0 ? lumaV : 1);
    }
    QCOMPARE(jpeg.scanComponentCounts, QList<int>{3}); // one interleaved scan
    QCOMPARE(jpeg.restartInterval, 0);
    QVERIFY(jpeg.reachedEnd);
    QCOMPARE(jpeg.bytesAfterEnd, 0);

    if (leading == Leading::Jfif) {
        QCOMPARE(jpeg.firstSegment, 0xE0);
        QVERIFY(jpeg.hasJfif);
        QCOMPARE(jpeg.jfifVersion, 101);
        QCOMPARE(jpeg.densityUnit, 1);
        QCOMPARE(jpeg.densityX, 120);
        QCOMPARE(jpeg.densityY, 120);
        QCOMPARE(jpeg.thumbnailPixels, 0);
        QVERIFY(!jpeg.hasExif);
    } else {
        QCOMPARE(jpeg.firstSegment, 0xE1);
        QVERIFY(jpeg.hasExif);
        QCOMPARE(jpeg.exifOrientation, 1);
        QVERIFY(!jpeg.hasJfif);
    }
}

// The portrait is a grey photograph carried in colour; the others are colour.
void JpegAssetsTest::content() {
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, monochrome);

    QImage image;
    QVERIFY(image.loadFromData(readAsset(file), "JPEG"));
    QCOMPARE(image.size(), QSize(width, height));
    const int spread = largestChannelSpread(image.convertToFormat(QImage::Format_RGB32));
    // Lossy coding can tint grey slightly, so a spread up to 8 still passes as grey; a colour
    // picture needs at least one pixel with 40 or more.
    if (monochrome)
        QVERIFY2(spread <= 8, qPrintable(QString::number(spread)));
    else
        QVERIFY2(spread >= 40, qPrintable(QString::number(spread)));
}

void JpegAssetsTest::walkerSeesBytesAfterEnd() {
    // The length is given because the bytes are zeros: without it the array would end at the first
    // one and be empty.
    const QByteArray stream = readAsset(QStringLiteral("crystals.jpg")) + QByteArray("\0\0\0", 3);
    const JpegStructure jpeg = JpegStructure::parse(stream);
    QVERIFY(jpeg.reachedEnd);
    QCOMPARE(jpeg.bytesAfterEnd, 3);
}

void JpegAssetsTest::walkerRejectsCutStream() {
    const QByteArray stream = readAsset(QStringLiteral("crystals.jpg"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             JpegStructure::parse(stream.left(stream.size() / 2)));
    // Dropping two bytes removes the start marker, so the parser must refuse the stream even
    // though its end is intact.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, JpegStructure::parse(stream.mid(2)));
}

QTEST_MAIN(JpegAssetsTest)
#include "JpegAssetsTest.moc"
