/*
 * Checks how JPEG pictures stored in records are read, decoded, limited in memory and placed on
 * screen. Streams come from the fixture helpers and go into a picture either directly or wrapped
 * in a record. Loading parses the headers alone, and Decode() or the first Draw() produces the
 * bitmap, which is then compared with a reference decode. Screen depth and memory limit are
 * process-wide overrides that the tests set and init() resets, so no test may rely on what an
 * earlier one left behind. Slots ending in _data supply the rows for the slot of the same name.
 */
#include "platform/Platform.h"
#include "tests/toolkit/JpegFixtures.h"
#include "toolkit/pictures/ColourMappedScreen.h"
#include "toolkit/pictures/EJPEG.h"
#include "toolkit/pictures/EReadError.h"
#include "toolkit/pictures/FitPictureRect.h"
#include "toolkit/pictures/PictureMemory.h"
#include "toolkit/pictures/PictureRecord.h"
#include "toolkit/pictures/TJPEGImage.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include <jerror.h>

using namespace JpegFixtures;

namespace {
// A null result and an exception are different answers: NoPicture means Read() returned null
// without raising, ReadError that it threw EReadError.
enum class Outcome { Picture, NoPicture, ReadError };

// Runs the header pass only, so errors in the headers come out of this call, while errors in the
// scan data wait for Decode() or Draw().
std::unique_ptr<TJPEGImage> Loaded(const QByteArray& stream) {
    auto picture = std::make_unique<TJPEGImage>();
    picture->LoadFromStream(Bytes(stream));
    return picture;
}

// Encoded once, on first use, and shared by the tests. With 4:2:0 sampling a block group covers 16
// x 16 pixels, so 37 x 23 leaves partial groups at the right (37 = 2 * 16 + 5) and at the bottom
// (23 = 16 + 7).
const QByteArray& Baseline420() {
    static const QByteArray stream = Encode(37, 23, Sampling::YCbCr420);
    return stream;
}
} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests, apart from
// init() and the _data slots. A failing QCOMPARE, QVERIFY or QFAIL returns from the function it
// stands in, so code after it is skipped.
class PictureDecodingTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and before each of its data rows. Both
    // overrides outlive a test that returns early, so they are reset here and not at the end of
    // the tests that set them.
    void init() {
        ColourMappedScreen::OverrideDepth(24);
        PictureMemory::OverrideLimit(std::nullopt);
    }

    void recordReader_data();
    void recordReader();
    void streamKeptByteForByte();
    void streamSharedWithRecord();
    void unusableHeadersRaiseAtLoad();
    void headerPassDecodesNothing_data();
    void headerPassDecodesNothing();
    void decodeEqualsLibjpeg_data();
    void decodeEqualsLibjpeg();
    void colourTableDecode();
#ifdef __linux__
    // Huge pages are a Linux matter here.
    void largeBitmapOnHugePageBoundary();
#endif
    void failedDecodeIsRaisedOnce();
    void claimedSizeBeyondMemoryFailsOnce_data();
    void claimedSizeBeyondMemoryFailsOnce();
    void memoryLimitIsWhatTheSystemHas();
    void decodeLimitIsQtsUnlessLessIsAvailable();
    void fitPictureRect_data();
    void fitPictureRect();
    void smoothStretchOnlyOnColourMappedScreens_data();
    void smoothStretchOnlyOnColourMappedScreens();
};

void PictureDecodingTest::recordReader_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QSize>("size");

    const QByteArray stream = Baseline420();
    const QByteArray jpeg = "TJPEGImage";
    QTest::newRow("valid") << Record(jpeg, stream) << Outcome::Picture << QSize(37, 23);
    QTest::newRow("bytes after the stream")
        << Record(jpeg, stream) + "xyz" << Outcome::Picture << QSize(37, 23);
    // A length of zero is valid and gives a picture object that is empty, not a null pointer.
    QTest::newRow("zero length") << Record(jpeg, {}) << Outcome::Picture << QSize(0, 0);
    QTest::newRow("unknown class") << Record("TBitmap", stream) << Outcome::NoPicture << QSize();
    QTest::newRow("name differs in case")
        << Record("TJpegImage", stream) << Outcome::NoPicture << QSize();
    // The record ends right after the seven letters of the name. Reading must stop at the unknown
    // class, because going on to the length would raise a read error instead of returning null.
    QTest::newRow("unknown class, nothing after the name")
        << QByteArray("\x07TBitmap") << Outcome::NoPicture << QSize();
    QTest::newRow("empty record") << QByteArray() << Outcome::ReadError << QSize();
    // The length byte promises 10 characters, but only the 5 of "TJPEG" follow.
    QTest::newRow("name cut short") << QByteArray("\x0ATJPEG") << Outcome::ReadError << QSize();
    // The name takes 1 + 10 bytes and the length field 4, so 13 bytes leave just two of the
    // length's four.
    QTest::newRow("length cut short") << Record(jpeg, {}).left(13) << Outcome::ReadError << QSize();
    QTest::newRow("negative length")
        << RecordWithLength(jpeg, -1, stream) << Outcome::ReadError << QSize();
    QTest::newRow("most negative length")
        << RecordWithLength(jpeg, std::numeric_limits<qint32>::min(), stream) << Outcome::ReadError
        << QSize();
    // The smallest excess there is: an off-by-one in the bounds check would let this row through.
    QTest::newRow("length one past the data")
        << RecordWithLength(jpeg, stream.size() + 1, stream) << Outcome::ReadError << QSize();
    // Adding this length to an offset in 32-bit signed arithmetic would overflow, so a check
    // written that way could miss it.
    QTest::newRow("largest length")
        << RecordWithLength(jpeg, std::numeric_limits<qint32>::max(), stream) << Outcome::ReadError
        << QSize();
}

void PictureDecodingTest::recordReader() {
    QFETCH(QByteArray, record);
    QFETCH(Outcome, outcome);
    QFETCH(QSize, size);

    // Read from an exact-size copy, so a read past the end shows under the sanitizer.
    const std::vector<std::uint8_t> exact(record.begin(), record.end());
    std::unique_ptr<TGraphic> picture;
    try {
        picture = PictureRecord::Read(exact);
        // Reached only when Read() did not throw. A failure here returns from the test and does
        // not enter the handler below.
        QVERIFY(outcome != Outcome::ReadError);
    } catch (const EReadError& error) {
        QCOMPARE(outcome, Outcome::ReadError);
        QCOMPARE(QString::fromStdU16String(error.Message()), QString("Stream read error"));
        return;
    }
    QCOMPARE(picture != nullptr, outcome == Outcome::Picture);
    if (picture != nullptr) {
        QVERIFY(dynamic_cast<TJPEGImage*>(picture.get()) != nullptr);
        QCOMPARE(QSize(picture->Width(), picture->Height()), size);
        // The zero-length row expects 0 x 0 and so an empty picture; the 37 x 23 rows must not be
        // empty even though nothing has been decoded yet.
        QCOMPARE(picture->Empty(), size.isEmpty());
    }
}

void PictureDecodingTest::streamKeptByteForByte() {
    const QByteArray stream = Encode(64, 48, Sampling::YCbCr422);
    const auto picture = PictureRecord::Read(Bytes(Record("TJPEGImage", stream)));
    const auto& kept = dynamic_cast<TJPEGImage&>(*picture).Stream();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(kept.data()), kept.size()), stream);
}

// Read from a byte array, the picture shares the record's bytes instead of
// copying them, and keeps them when the record is changed or dropped.
void PictureDecodingTest::streamSharedWithRecord() {
    const QByteArray stream = Encode(64, 48, Sampling::YCbCr420);
    QByteArray record = Record("TJPEGImage", stream);
    const auto picture = PictureRecord::Read(std::as_const(record));
    const auto& jpeg = dynamic_cast<TJPEGImage&>(*picture);
    // The stream starts at byte 15 of the record: 1 byte of name length, 10 of "TJPEGImage" and 4
    // of stream length. Equal addresses prove that nothing was copied. constData() is used because
    // data() on a non-const array could detach it and move the bytes.
    QCOMPARE(static_cast<const void*>(jpeg.Stream().data()),
             static_cast<const void*>(record.constData() + 15));

    // Overwriting comes before clearing, so a picture that merely pointed into the record would
    // now see zeros. Implicit sharing makes fill() work on separate storage while the picture
    // still holds the old bytes.
    record.fill('\0');
    record.clear();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(jpeg.Stream().data()),
                        static_cast<qsizetype>(jpeg.Stream().size())),
             stream);
    auto& decoded = dynamic_cast<TJPEGImage&>(*picture);
    decoded.Decode();
    QCOMPARE(decoded.Bitmap(), ReferenceDecode(stream, false));
}

void PictureDecodingTest::unusableHeadersRaiseAtLoad() {
    try {
        Loaded("not a JPEG stream at all");
        QFAIL("no error");
    } catch (const EJPEG& error) {
        // The text does not begin with the JPEG start marker FF D8, so libjpeg gives up at the
        // first two bytes.
        QCOMPARE(error.MessageCode(), int(JERR_NO_SOI));
        QCOMPARE(QString::fromStdU16String(error.Message()),
                 QString("JPEG error #%1").arg(int(JERR_NO_SOI)));
    }
}

void PictureDecodingTest::headerPassDecodesNothing_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("progressive");

    // A stream that fails in its scan data loads without complaint: the rows are never read.
    const QByteArray failsInScan = WithUnexpectedSecondScan(Encode(40, 30, Sampling::YCbCr420));
    QTest::newRow("baseline 4:2:0") << Baseline420() << QSize(37, 23) << false;
    QTest::newRow("baseline 4:2:2")
        << Encode(160, 120, Sampling::YCbCr422) << QSize(160, 120) << false;
    QTest::newRow("progressive") << Encode(50, 70, Sampling::YCbCr420, true) << QSize(50, 70)
                                 << true;
    QTest::newRow("fails in the scan") << failsInScan << QSize(40, 30) << false;
}

void PictureDecodingTest::headerPassDecodesNothing() {
    QFETCH(QByteArray, stream);
    QFETCH(QSize, size);
    QFETCH(bool, progressive);

    const auto picture = Loaded(stream);
    QCOMPARE(QSize(picture->Width(), picture->Height()), size);
    QCOMPARE(picture->ProgressiveEncoding(), progressive);
    // The size and the progressive flag are known by now, yet no bitmap may exist: both come from
    // the headers alone.
    QVERIFY(!picture->Decoded());
    QVERIFY(picture->Bitmap().isNull());
}

void PictureDecodingTest::decodeEqualsLibjpeg_data() {
    QTest::addColumn<QByteArray>("stream");

    QTest::newRow("4:2:0, odd size") << Baseline420();
    QTest::newRow("4:2:0, 200 x 300") << Encode(200, 300, Sampling::YCbCr420);
    // One pixel more than a multiple of the 16 x 8 block group in both directions (161 = 10 * 16 +
    // 1, 121 = 15 * 8 + 1), so the last column and row of groups hold a single line of real
    // pixels.
    QTest::newRow("4:2:2") << Encode(161, 121, Sampling::YCbCr422);
    QTest::newRow("progressive") << Encode(90, 66, Sampling::YCbCr420, true);
    // libjpeg treats missing scan data as a warning and fills in the rest, so this stream must
    // decode, with the same filling as the reference.
    QTest::newRow("truncated") << Truncated(Encode(120, 90, Sampling::YCbCr420));
    QTest::newRow("grey") << Encode(33, 17, Sampling::Grey);
}

void PictureDecodingTest::decodeEqualsLibjpeg() {
    QFETCH(QByteArray, stream);

    const auto picture = Loaded(stream);
    picture->Decode();
    QVERIFY(picture->Decoded());
    const QImage& bitmap = picture->Bitmap();
    // Holds for the grey stream too: on a 24-bit screen the bitmap has three bytes a pixel
    // whatever the stream's own colour space.
    QCOMPARE(bitmap.format(), QImage::Format_RGB888);
    QCOMPARE(bitmap.size(), QSize(picture->Width(), picture->Height()));
    QCOMPARE(bitmap, ReferenceDecode(stream, false));
}

void PictureDecodingTest::colourTableDecode() {
    // An 8-bit screen makes Decode() produce a colour-table bitmap. The override has to be in
    // place before the decode.
    ColourMappedScreen::OverrideDepth(8);
    const QByteArray stream = Encode(120, 90, Sampling::YCbCr422);
    const auto picture = Loaded(stream);
    picture->Decode();
    const QImage& bitmap = picture->Bitmap();
    QCOMPARE(bitmap.format(), QImage::Format_Indexed8);
    QVERIFY(bitmap.colorCount() <= 236);
    QVERIFY(bitmap.colorCount() > 16);
    // Collects the indexes the pixels really use, to show that none points past the end of the
    // colour table.
    QSet<int> used;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            used.insert(bitmap.pixelIndex(x, y));
        }
    }
    QVERIFY(*std::max_element(used.begin(), used.end()) < bitmap.colorCount());
    const QImage reference = ReferenceDecode(stream, true);
    // The tables are compared on their own first, so that a difference in the palette is reported
    // apart from a difference in the pixels.
    QCOMPARE(bitmap.colorTable(), reference.colorTable());
    QCOMPARE(bitmap, reference);
}

// A bitmap of 2 MB or more starts on a huge-page boundary, so that the system
// can back it with transparent huge pages; smaller ones need not.
#ifdef __linux__
void PictureDecodingTest::largeBitmapOnHugePageBoundary() {
    // 1024 x 1024 pixels at 3 bytes each are 3,145,728 bytes, above the 2,097,152 at which the
    // alignment is required.
    const QByteArray stream = Encode(1024, 1024, Sampling::YCbCr422);
    const auto picture = Loaded(stream);
    picture->Decode();
    QCOMPARE(picture->Bitmap(), ReferenceDecode(stream, false));
    const auto address = reinterpret_cast<std::uintptr_t>(picture->Bitmap().constBits());
    QCOMPARE(address % (std::uintptr_t{2} << 20), std::uintptr_t{0});
}
#endif

void PictureDecodingTest::failedDecodeIsRaisedOnce() {
    const auto picture = Loaded(WithUnexpectedSecondScan(Encode(40, 30, Sampling::YCbCr420)));
    QImage canvas(60, 40, QImage::Format_RGB32);
    canvas.fill(Qt::yellow);
    const QImage before = canvas;
    QPainter painter(&canvas);
    try {
        // Nothing has called Decode() yet, so the drawing itself triggers it and the error comes
        // out of Draw().
        picture->Draw(painter, QRect(0, 0, 40, 30));
        QFAIL("no error");
    } catch (const EJPEG& error) {
        QCOMPARE(QString::fromStdU16String(error.Message()),
                 QString("JPEG error #%1").arg(int(JERR_EOI_EXPECTED)));
    }
    QVERIFY(picture->DecodeFailed());
    QVERIFY(picture->Empty());
    // These two calls stand outside any handler, so an error raised a second time would escape and
    // fail the test. The picture has to remember the failure and do nothing.
    picture->Draw(painter, QRect(0, 0, 40, 30));
    picture->Decode();
    painter.end();
    QVERIFY(picture->Bitmap().isNull());
    // Neither the failed drawing nor the silent one may have touched a pixel of the yellow canvas.
    QCOMPARE(canvas, before);
}

void PictureDecodingTest::claimedSizeBeyondMemoryFailsOnce_data() {
    QTest::addColumn<QSize>("claimed");
    QTest::addColumn<bool>("colourMapped");
    QTest::addColumn<quint64>("limit");
    // 0 when it decodes, else the library's code.
    QTest::addColumn<int>("code");
    // The code tells which allocation was refused: this one stands for the bitmap itself,
    // JERR_NO_BACKING_STORE in the last row for libjpeg's work buffer.
    constexpr int kRefused = JERR_OUT_OF_MEMORY;
    constexpr quint64 kMegabyte = 1 << 20;
    // 0: the program's own limit, 256 MiB or less.
    QTest::newRow("65500 x 65500, own limit") << QSize(65500, 65500) << false << 0ull << kRefused;
    QTest::newRow("30000 x 30000, own limit") << QSize(30000, 30000) << false << 0ull << kRefused;
    // One byte a pixel still makes 900,000,000 bytes, well over 268,435,456.
    QTest::newRow("30000 x 30000, colour table, own limit")
        << QSize(30000, 30000) << true << 0ull << kRefused;
    // 271 MB of bitmap, just past 256 MiB.
    QTest::newRow("9500 x 9500, own limit") << QSize(9500, 9500) << false << 0ull << kRefused;
    QTest::newRow("30000 x 30000") << QSize(30000, 30000) << false << 64 * kMegabyte << kRefused;
    QTest::newRow("65500 x 65500") << QSize(65500, 65500) << false << 64 * kMegabyte << kRefused;
    QTest::newRow("30000 x 30000, colour table")
        << QSize(30000, 30000) << true << 64 * kMegabyte << kRefused;
    // The longest side from the refused rows is fine by itself, as the bitmap needs only about
    // 196,500 bytes: the limit is on the total, not on a dimension.
    QTest::newRow("65500 x 1, fits") << QSize(65500, 1) << false << 64 * kMegabyte << 0;
    QTest::newRow("2000 x 2000, fits") << QSize(2000, 2000) << false << 64 * kMegabyte << 0;
    QTest::newRow("2000 x 2000, colour table, fits")
        << QSize(2000, 2000) << true << 64 * kMegabyte << 0;
    // The bitmap (4 MB) fits, the quantiser's whole-image buffer (12 MB) not.
    QTest::newRow("2000 x 2000, colour table, work buffer too large")
        << QSize(2000, 2000) << true << 8 * kMegabyte << int(JERR_NO_BACKING_STORE);
}

void PictureDecodingTest::claimedSizeBeyondMemoryFailsOnce() {
    QFETCH(QSize, claimed);
    QFETCH(bool, colourMapped);
    QFETCH(quint64, limit);
    QFETCH(int, code);
    const bool decodes = code == 0;
    ColourMappedScreen::OverrideDepth(colourMapped ? 8 : 24);
    if (limit != 0) {
        PictureMemory::OverrideLimit(limit);
    }
    // The header claims the large size while the scan data covers 16 x 16 pixels. Loading must
    // accept the claim, since memory is needed only at the decode; in the rows that fit, libjpeg
    // fills in the missing data.
    const auto picture = Loaded(
        WithClaimedSize(Encode(16, 16, Sampling::YCbCr420), claimed.width(), claimed.height()));
    QCOMPARE(QSize(picture->Width(), picture->Height()), claimed);
    bool failed = false;
    try {
        picture->Decode();
    } catch (const EJPEG& error) {
        failed = true;
        QCOMPARE(error.MessageCode(), code);
        QCOMPARE(QString::fromStdU16String(error.Message()),
                 QStringLiteral("JPEG error #%1").arg(code));
    }
    // If a check in the handler above fails, the function returns before this line, and init()
    // lifts the limit for the next row.
    PictureMemory::OverrideLimit(std::nullopt);
    QCOMPARE(!failed, decodes);
    QCOMPARE(picture->Decoded(), decodes);
    if (decodes) {
        QCOMPARE(picture->Bitmap().size(), claimed);
        return;
    }
    // Failed like any decode: once, and drawn as nothing afterwards.
    QVERIFY(picture->DecodeFailed());
    QImage canvas(20, 20, QImage::Format_RGB32);
    QPainter painter(&canvas);
    picture->Draw(painter, QRect(0, 0, 20, 20));
    picture->Decode();
}

void PictureDecodingTest::memoryLimitIsWhatTheSystemHas() {
    const std::uint64_t available = Platform::AvailableMemory();
    QVERIFY(available > 0);
    // Rules out the largest 64-bit value being returned to mean "no limit".
    QVERIFY(available < std::numeric_limits<std::uint64_t>::max());
#ifdef Q_OS_LINUX
    // The kernel's own estimate, reclaimable caches included, not the free pages
    // alone; it moves a little between the two reads.
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    QVERIFY(meminfo.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(meminfo.readAll());
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("^MemAvailable:\\s+(\\d+) kB$"),
                           QRegularExpression::MultilineOption)
            .match(text);
    QVERIFY(line.hasMatch());
    // The file gives the figure in units of 1024 bytes.
    const double expected = line.captured(1).toDouble() * 1024;
    QVERIFY2(std::abs(double(available) - expected) < 0.05 * expected,
             qPrintable(QStringLiteral("%1 against %2").arg(available).arg(expected)));
#endif
}

void PictureDecodingTest::decodeLimitIsQtsUnlessLessIsAvailable() {
    QCOMPARE(PictureMemory::kDecodeLimit, std::uint64_t(256) * 1024 * 1024);
    const std::uint64_t available = Platform::AvailableMemory();
    const std::uint64_t limit = PictureMemory::Limit();
    // Well above the fixed limit, small changes in free memory cannot matter and the result must
    // be exact. At 512 MiB or less, the test only asks that the limit stays within what is
    // available, give or take 5 percent.
    if (available > 2 * PictureMemory::kDecodeLimit) {
        QCOMPARE(limit, PictureMemory::kDecodeLimit);
    } else {
        // The system's figure moves a little between the two reads.
        QVERIFY(double(limit) <= 1.05 * double(available));
    }
}

void PictureDecodingTest::fitPictureRect_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QRect>("expected");

    const QSize tall(100, 153);
    QTest::newRow("portrait shrunk")
        << QSize(200, 300) << tall << false << true << false << QRect(0, 0, 100, 150);
    QTest::newRow("landscape shrunk")
        << QSize(1600, 1200) << QSize(100, 97) << false << true << false << QRect(0, 0, 100, 75);
    // Fitting the width would give 100 x 25, too high for the box, so the height decides: 400 * 10
    // / 100 = 40.
    QTest::newRow("landscape limited by height")
        << QSize(400, 100) << QSize(100, 10) << false << true << false << QRect(0, 0, 40, 10);
    QTest::newRow("square") << QSize(300, 300) << tall << false << true << false
                            << QRect(0, 0, 100, 100);
    // 200 * 100 / 301 is 66.4, and the fraction is dropped.
    QTest::newRow("height truncated")
        << QSize(301, 200) << QSize(100, 97) << false << true << false << QRect(0, 0, 100, 66);
    // Without stretch, proportional only shrinks; a picture smaller than the box keeps its size.
    QTest::newRow("fits already") << QSize(50, 40) << QSize(100, 97) << false << true << false
                                  << QRect(0, 0, 50, 40);
    QTest::newRow("equal to box") << QSize(100, 153) << tall << false << true << false
                                  << QRect(0, 0, 100, 153);
    // With neither flag set the picture keeps its size and runs over the box.
    QTest::newRow("larger, not proportional")
        << QSize(200, 300) << tall << false << false << false << QRect(0, 0, 200, 300);
    QTest::newRow("stretch") << QSize(50, 40) << QSize(100, 97) << true << false << false
                             << QRect(0, 0, 100, 97);
    QTest::newRow("stretch, proportional enlarges")
        << QSize(50, 40) << QSize(100, 97) << true << true << false << QRect(0, 0, 100, 80);
    // A picture without a size has no proportions to keep, and scaling by them would divide by
    // zero. The whole box is expected instead.
    QTest::newRow("stretch, no size")
        << QSize(0, 0) << tall << true << true << false << QRect(0, 0, 100, 153);
    // Centred after shrinking: (153 - 150) / 2 = 1 with the half dropped.
    QTest::newRow("center, shrunk")
        << QSize(200, 300) << tall << false << true << true << QRect(0, 1, 100, 150);
    QTest::newRow("center, fits") << QSize(50, 40) << QSize(100, 97) << false << true << true
                                  << QRect(25, 28, 50, 40);
    // (153 - 300) / 2 is -73.5, which integer division turns into -73. A right shift or a floor
    // would give -74 and move the picture by a pixel.
    QTest::newRow("center, larger, truncates toward zero")
        << QSize(200, 300) << tall << false << false << true << QRect(-50, -73, 200, 300);
}

void PictureDecodingTest::fitPictureRect() {
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(bool, stretch);
    QFETCH(bool, proportional);
    QFETCH(bool, center);
    QFETCH(QRect, expected);

    QCOMPARE(FitPictureRect(picture.width(), picture.height(), box.width(), box.height(), stretch,
                            proportional, center),
             expected);
}

void PictureDecodingTest::smoothStretchOnlyOnColourMappedScreens_data() {
    QTest::addColumn<int>("screenDepth");
    QTest::addColumn<int>("bitmapDepth");
    QTest::addColumn<bool>("smooth");

    // The rows follow one rule: smooth when the screen has 8 bits or fewer and the bitmap has more
    // bits than the screen. The 16-bit screen shows that a deeper bitmap alone is not enough, the
    // 8 on 8 row that a colour-mapped screen alone is not either.
    QTest::newRow("colour screen") << 24 << 24 << false;
    QTest::newRow("16-bit screen") << 16 << 24 << false;
    QTest::newRow("colour-mapped screen, colour bitmap") << 8 << 24 << true;
    QTest::newRow("colour-mapped screen, colour-table bitmap") << 8 << 8 << false;
    QTest::newRow("16-colour screen, colour-table bitmap") << 4 << 8 << true;
}

void PictureDecodingTest::smoothStretchOnlyOnColourMappedScreens() {
    QFETCH(int, screenDepth);
    QFETCH(int, bitmapDepth);
    QFETCH(bool, smooth);

    ColourMappedScreen::OverrideDepth(screenDepth);
    QCOMPARE(ColourMappedScreen::StretchesSmoothly(bitmapDepth), smooth);
    QCOMPARE(ColourMappedScreen::InUse(), screenDepth <= 8);
}

// Images and painters on images work without a GUI application object, so the tests run without a
// display.
QTEST_GUILESS_MAIN(PictureDecodingTest)
#include "PictureDecodingTest.moc"
