/*
 * Tests when TImage boxes decode their JPEG pictures, which pixels they draw and which mouse
 * presses reach their handler. BoxWindow builds the boxes from one table and notes each press as a
 * line of text; PaintWatcher notes paints together with what was decoded by then. The tests show
 * the window, act on it through Qt's event path, and compare those notes, the drawn pixels and the
 * focus. Screen depth, error reporter and memory limit are overridden for the whole process, so
 * cleanup puts them back after each test.
 */
#include "tests/toolkit/JpegFixtures.h"
#include "toolkit/controls/ErrorBoundary.h"
#include "toolkit/controls/TImage.h"
#include "toolkit/pictures/ColourMappedScreen.h"
#include "toolkit/pictures/EJPEG.h"
#include "toolkit/pictures/PictureMemory.h"
#include "toolkit/pictures/TJPEGImage.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <array>

#include <jerror.h>

using namespace JpegFixtures;

namespace {
// Serves as the window background and as the sign of an unpainted pixel in the drawing tests.
const QColor kYellow(255, 255, 0);

struct BoxPlace {
    const char* name;
    const char* asset;
    QRect geometry;
};

// In creation order: the third box created stands third in the row, the last one below.
const std::array<BoxPlace, 4> kPlaces{{
    {"Image1", "portrait.jpg", QRect(24, 16, 100, 153)},
    {"Image2", "crystals.jpg", QRect(144, 16, 100, 153)},
    {"Image4", "penguins.jpg", QRect(264, 16, 100, 153)},
    {"Image3", "computer.jpg", QRect(48, 248, 100, 97)},
}};

// Letters come out in table order, keys before buttons and the double-click sign last, whatever
// order the buttons went down in: Shift, Alt and Ctrl with the left button give "SACl".
QString ShiftText(TShiftState shift) {
    QString text;
    const std::pair<TShiftFlag, char> letters[] = {
        {TShiftFlag::ssShift, 'S'}, {TShiftFlag::ssAlt, 'A'},   {TShiftFlag::ssCtrl, 'C'},
        {TShiftFlag::ssLeft, 'l'},  {TShiftFlag::ssRight, 'r'}, {TShiftFlag::ssMiddle, 'm'},
        {TShiftFlag::ssDouble, 'd'}};
    for (const auto& [flag, letter] : letters) {
        if (shift.testFlag(flag)) {
            text += QLatin1Char(letter);
        }
    }
    return text;
}

QString ButtonText(TMouseButton button) {
    switch (button) {
    case TMouseButton::mbLeft:
        return "L";
    case TMouseButton::mbRight:
        return "R";
    case TMouseButton::mbMiddle:
        return "M";
    }
    return "?";
}

// A yellow window holding the four picture boxes where the main window has
// them, and an input box that holds the focus.
class BoxWindow : public QWidget {
public:
    // An empty override means none; otherwise it replaces the record of the first box, Image1,
    // while the others keep their assets.
    explicit BoxWindow(const QByteArray& firstRecordOverride = {}) {
        QPalette yellow = palette();
        yellow.setColor(QPalette::Window, kYellow);
        setPalette(yellow);
        setAutoFillBackground(true);
        resize(560, 400);
        for (const BoxPlace& place : kPlaces) {
            auto* box = new TImage(this);
            box->setObjectName(place.name);
            box->setGeometry(place.geometry);
            box->SetProportional(true);
            // boxes is still empty only in the first round, because each box is added at the end
            // of its round.
            const bool overridden = boxes.empty() && !firstRecordOverride.isEmpty();
            box->SetPicture(PictureOf(overridden ? firstRecordOverride
                                                 : Record("TJPEGImage", ReadAsset(place.asset))));
            // A press becomes text such as "Image2 R r 6,4": box, button, shift letters, then the
            // position inside the box. QCOMPARE returns from the lambda on a wrong sender, so such
            // a press adds no line.
            box->OnMouseDown = [this, box](QObject* sender, TMouseButton button, TShiftState shift,
                                           int x, int y) {
                QCOMPARE(sender, box);
                presses << QString("%1 %2 %3 %4,%5")
                               .arg(box->objectName(), ButtonText(button), ShiftText(shift))
                               .arg(x)
                               .arg(y);
            };
            boxes.push_back(box);
        }
        edit = new QLineEdit(this);
        edit->setGeometry(448, 24, 57, 21);
    }

    TImage* Box(const QString& name) const { return findChild<TImage*>(name); }
    // Null when the box holds another kind of picture; Decoded uses the result unchecked, so every
    // box must hold a TJPEGImage, the failing one included.
    static TJPEGImage* Jpeg(const TImage* box) { return dynamic_cast<TJPEGImage*>(box->Picture()); }
    QStringList Decoded() const {
        QStringList names;
        for (const TImage* box : boxes) {
            if (Jpeg(box)->Decoded()) {
                names << box->objectName();
            }
        }
        return names;
    }

    // Waits for exposure before asking for activation, and reports failure to the caller, whose
    // QVERIFY can then end the test; an assertion in here would end just this method.
    bool ShowWithFocus() {
        show();
        if (!QTest::qWaitForWindowExposed(this)) {
            return false;
        }
        activateWindow();
        edit->setFocus();
        return QTest::qWaitForWindowActive(this) && QApplication::focusWidget() == edit;
    }

    std::vector<TImage*> boxes;
    QLineEdit* edit = nullptr;
    QStringList presses;
};

// Notes each box's paints, and which pictures were decoded when it began.
class PaintWatcher : public QObject {
public:
    // Keeps a reference to the window, so it must be declared after it and destroyed first.
    explicit PaintWatcher(const BoxWindow& window) : window_(window) {
        for (TImage* box : window.boxes) {
            box->installEventFilter(this);
        }
    }
    QStringList paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sees the event before the box does, so the list shows what was decoded before
        // this paint and not what the paint itself decodes.
        if (event->type() == QEvent::Paint) {
            paints << watched->objectName() + " after [" + window_.Decoded().join(' ') + "]";
        }
        // False passes the event on; true would keep the box from painting and so from decoding.
        return false;
    }

private:
    const BoxWindow& window_;
};

// The reporter is a plain function and leaves its findings here for the test to read.
int reportCount = 0;
QString lastReport;
void CountReport(const Exception& error) {
    ++reportCount;
    lastReport = QString::fromStdU16String(error.Message());
}

// Maps the centre of a drawn pixel to the bitmap: with 100 target columns over 200 bitmap columns,
// x = 10 gives 21 * 200 / 200 = 21. One pixel of slack is allowed each way, so this accepts nearby
// rounding choices; DeviceSample below does not. Only the target's size is used, so drawn must be
// counted from its corner.
bool IsNearestSample(const QImage& bitmap, QRect target, QPoint drawn, QRgb colour) {
    const int sx = (2 * drawn.x() + 1) * bitmap.width() / (2 * target.width());
    const int sy = (2 * drawn.y() + 1) * bitmap.height() / (2 * target.height());
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint source(sx + dx, sy + dy);
            if (bitmap.rect().contains(source) && bitmap.pixel(source) == colour) {
                return true;
            }
        }
    }
    return false;
}

// The bitmap pixel under the centre of device pixel `drawn` of `output`
// (device pixels), exactly.
QRgb DeviceSample(const QImage& bitmap, QRect output, QPoint drawn) {
    // Twice the position plus one keeps the half-pixel centre in whole numbers. With 300 output
    // columns over 200 bitmap columns, x = 0, 1, 2, 3 give 0, 1, 1, 2. drawn must lie inside
    // output, or the sample falls outside the bitmap.
    const QPoint inOutput = drawn - output.topLeft();
    const int sx = (2 * inOutput.x() + 1) * bitmap.width() / (2 * output.width());
    const int sy = (2 * inOutput.y() + 1) * bitmap.height() / (2 * output.height());
    return bitmap.pixel(sx, sy);
}
} // namespace

class PictureBoxTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void boxesAreNeitherOpaqueNorFocusable();
    void opacityRule_data();
    void opacityRule();
    void decodeOrderOnFirstPaint();
    void boxOutsideRepaintedAreaIsNotDecoded();
    void repaintAndUncoveringReuseTheBitmap();
    void drawnPixels();
    void devicePixelSamples_data();
    void devicePixelSamples();
    void press_data();
    void press();
    void doubleClick_data();
    void doubleClick();
    void captureByLeftPress_data();
    void captureByLeftPress();
    void releasesAndWheelNeverCall();
    void failedDecodeReportedOnce_data();
    void failedDecodeReportedOnce();
};

void PictureBoxTest::initTestCase() {
    // Fixes the depth so that the decoded bitmaps do not depend on the screen the tests run on.
    ColourMappedScreen::OverrideDepth(24);
    for (const BoxPlace& place : kPlaces) {
        QVERIFY2(!ReadAsset(place.asset).isEmpty(), place.asset);
    }
}

// Qt Test calls this after each test function and data row, failed ones too, so an early return
// from a test leaves no override behind.
void PictureBoxTest::cleanup() {
    ColourMappedScreen::OverrideDepth(24);
    ErrorBoundary::SetReporter(nullptr);
    PictureMemory::OverrideLimit(std::nullopt);
}

void PictureBoxTest::boxesAreNeitherOpaqueNorFocusable() {
    BoxWindow window;
    for (const TImage* box : window.boxes) {
        QVERIFY(!box->testAttribute(Qt::WA_OpaquePaintEvent));
        QVERIFY(!box->autoFillBackground());
        QVERIFY(!box->testAttribute(Qt::WA_NativeWindow));
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
    }
    // The Image1 box is 153 high but its fitted picture 150, which leaves 3 rows bare; Image3
    // leaves 97 - 75 = 22. The window's background must show there, hence the checks above.
    QCOMPARE(window.Box("Image1")->PictureRect(), QRect(0, 0, 100, 150));
    QCOMPARE(window.Box("Image3")->PictureRect(), QRect(0, 0, 100, 75));
}

void PictureBoxTest::opacityRule_data() {
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("opaque");

    // With proportional set the picture may leave part of the box bare, as the 3 rows here, so Qt
    // must still paint what lies behind; that holds even with stretch on.
    QTest::newRow("proportional") << false << true << false << false;
    QTest::newRow("neither") << false << false << false << true;
    QTest::newRow("stretch") << true << false << false << true;
    QTest::newRow("stretch, transparent") << true << false << true << false;
    QTest::newRow("stretch, proportional") << true << true << false << false;
}

// A box whose picture covers all of it paints over the window's background.
void PictureBoxTest::opacityRule() {
    QFETCH(bool, stretch);
    QFETCH(bool, proportional);
    QFETCH(bool, transparent);
    QFETCH(bool, opaque);

    TImage box;
    box.setGeometry(0, 0, 100, 153);
    box.SetPicture(PictureOf(Record("TJPEGImage", ReadAsset("portrait.jpg"))));
    box.SetStretch(stretch);
    box.SetProportional(proportional);
    box.SetTransparent(transparent);
    QCOMPARE(box.testAttribute(Qt::WA_OpaquePaintEvent), opaque);
}

void PictureBoxTest::decodeOrderOnFirstPaint() {
    BoxWindow window;
    // Installed before the window is shown, so the first paints are caught.
    PaintWatcher watcher(window);
    QCOMPARE(window.Decoded(), QStringList());
    QVERIFY(window.ShowWithFocus());
    // Each paint decodes just its own picture, so every entry lists the boxes painted before it.
    // Later repaints, which activation may cause, are cut off by mid.
    QCOMPARE(watcher.paints.mid(0, 4),
             (QStringList{"Image1 after []", "Image2 after [Image1]",
                          "Image4 after [Image1 Image2]", "Image3 after [Image1 Image2 Image4]"}));
    QCOMPARE(window.Decoded(), (QStringList{"Image1", "Image2", "Image4", "Image3"}));
}

void PictureBoxTest::boxOutsideRepaintedAreaIsNotDecoded() {
    BoxWindow window;
    // At 400 by 200 the three upper boxes fit, reaching x = 363 and y = 168, while Image3 starts
    // at y = 248 and gets no paint.
    window.resize(400, 200);
    QVERIFY(window.ShowWithFocus());
    QCOMPARE(window.Decoded(), (QStringList{"Image1", "Image2", "Image4"}));

    window.resize(560, 400);
    QTRY_COMPARE(window.Decoded(), (QStringList{"Image1", "Image2", "Image4", "Image3"}));
}

void PictureBoxTest::repaintAndUncoveringReuseTheBitmap() {
    BoxWindow window;
    QVERIFY(window.ShowWithFocus());
    // The address of the pixel data stands for the bitmap's identity: a second decode into a new
    // buffer would show up as another address. constBits does not detach, unlike bits.
    std::vector<const uchar*> bits;
    for (const TImage* box : window.boxes) {
        bits.push_back(BoxWindow::Jpeg(box)->Bitmap().constBits());
    }
    PaintWatcher watcher(window);

    auto* cover = new QWidget(&window);
    // An opaque cover spares the boxes below it any painting, which the zero count relies on.
    cover->setAutoFillBackground(true);
    cover->setGeometry(0, 0, 560, 400);
    cover->show();
    QTest::qWait(20);
    QCOMPARE(watcher.paints.size(), 0);
    cover->hide();
    QTRY_COMPARE(watcher.paints.size(), 4);
    window.update();
    QTRY_COMPARE(watcher.paints.size(), 8);

    for (std::size_t i = 0; i < bits.size(); ++i) {
        QCOMPARE(BoxWindow::Jpeg(window.boxes[i])->Bitmap().constBits(), bits[i]);
    }
}

void PictureBoxTest::drawnPixels() {
    BoxWindow window;
    QVERIFY(window.ShowWithFocus());
    const QImage shot = window.grab().toImage();
    for (const TImage* box : window.boxes) {
        const QImage& bitmap = BoxWindow::Jpeg(box)->Bitmap();
        const QRect picture = box->PictureRect();
        const QPoint origin = box->pos();
        for (int y = 0; y < box->height(); ++y) {
            for (int x = 0; x < box->width(); ++x) {
                const QRgb colour = shot.pixel(origin + QPoint(x, y));
                if (picture.contains(x, y)) {
                    QVERIFY2(
                        IsNearestSample(bitmap, picture, QPoint(x, y), colour),
                        qPrintable(QString("%1 at %2,%3").arg(box->objectName()).arg(x).arg(y)));
                } else {
                    QVERIFY2(
                        QColor(colour) == kYellow,
                        qPrintable(QString("%1 at %2,%3").arg(box->objectName()).arg(x).arg(y)));
                }
            }
        }
    }
}

// A null repainted rectangle means the whole box; others are in box coordinates before scaling.
// screenDepth is the depth decoded for, not that of the device drawn on.
void PictureBoxTest::devicePixelSamples_data() {
    QTest::addColumn<QString>("asset");
    QTest::addColumn<QSize>("boxSize");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QRect>("repainted");
    QTest::addColumn<int>("screenDepth");

    const QImage::Format rgb32 = QImage::Format_RGB32;
    QTest::newRow("wide, ratio 1")
        << "computer.jpg" << QSize(100, 97) << 1.0 << rgb32 << QRect() << 24;
    QTest::newRow("wide, ratio 2")
        << "computer.jpg" << QSize(100, 97) << 2.0 << rgb32 << QRect() << 24;
    QTest::newRow("tall, ratio 2")
        << "penguins.jpg" << QSize(100, 153) << 2.0 << rgb32 << QRect() << 24;
    QTest::newRow("ratio 2, premultiplied") << "crystals.jpg" << QSize(100, 153) << 2.0
                                            << QImage::Format_ARGB32_Premultiplied << QRect() << 24;
    // A device the samples cannot be written into directly goes through Qt's drawing.
    QTest::newRow("ratio 2, 24-bit device")
        << "portrait.jpg" << QSize(100, 153) << 2.0 << QImage::Format_RGB888 << QRect() << 24;
    QTest::newRow("ratio 3") << "computer.jpg" << QSize(100, 97) << 3.0 << rgb32 << QRect() << 24;
    // Three device pixels to two bitmap pixels: rows and columns repeat.
    QTest::newRow("enlarged, ratio 3")
        << "penguins.jpg" << QSize(100, 153) << 3.0 << rgb32 << QRect() << 24;
    QTest::newRow("enlarged, ratio 3, part repainted")
        << "crystals.jpg" << QSize(100, 153) << 3.0 << rgb32 << QRect(21, 40, 57, 33) << 24;
    QTest::newRow("ratio 2, part repainted")
        << "computer.jpg" << QSize(100, 97) << 2.0 << rgb32 << QRect(13, 7, 41, 30) << 24;
    // This part runs past the 100 by 153 box, to x = 109 and y = 159, so the row also covers
    // clipping at the box's edge.
    QTest::newRow("ratio 1, part repainted")
        << "penguins.jpg" << QSize(100, 153) << 1.0 << rgb32 << QRect(60, 100, 50, 60) << 24;
    // A colour-mapped screen's bitmaps have a colour table; they are sampled alike.
    QTest::newRow("colour table, ratio 1")
        << "portrait.jpg" << QSize(100, 153) << 1.0 << rgb32 << QRect() << 8;
    QTest::newRow("colour table, ratio 2, part repainted")
        << "computer.jpg" << QSize(100, 97) << 2.0 << rgb32 << QRect(13, 7, 41, 30) << 8;
}

// At any device pixel ratio every device pixel of the picture's rectangle is the
// nearest bitmap sample at the device's resolution, and nothing outside the
// rectangle or the repainted part is touched.
void PictureBoxTest::devicePixelSamples() {
    QFETCH(QString, asset);
    QFETCH(QSize, boxSize);
    QFETCH(qreal, ratio);
    QFETCH(QImage::Format, format);
    QFETCH(QRect, repainted);
    QFETCH(int, screenDepth);

    // The depth has to be set before Decode, which fixes the bitmap's format; it goes back to 24
    // before drawing, so an 8-bit bitmap is drawn with the ordinary depth in force.
    ColourMappedScreen::OverrideDepth(screenDepth);
    TImage box;
    box.resize(boxSize);
    box.SetProportional(true);
    box.SetPicture(PictureOf(Record("TJPEGImage", ReadAsset(qPrintable(asset)))));
    auto* picture = dynamic_cast<TJPEGImage*>(box.Picture());
    QVERIFY(picture != nullptr);
    picture->Decode();
    ColourMappedScreen::OverrideDepth(24);
    const QImage& bitmap = picture->Bitmap();
    QCOMPARE(bitmap.depth(), screenDepth);

    QImage device(boxSize * ratio, format);
    device.setDevicePixelRatio(ratio);
    // Yellow marks pixels left alone: render() gets empty flags below and so does not lay down a
    // background of its own.
    device.fill(kYellow);
    const QRegion region = repainted.isNull() ? QRegion(box.rect()) : QRegion(repainted);
    // render() places the region's top-left corner at the offset given.
    box.render(&device, region.boundingRect().topLeft(), region, QWidget::RenderFlags());

    const QRect output(box.PictureRect().topLeft() * ratio, box.PictureRect().size() * ratio);
    const QRect paintedPart(region.boundingRect().topLeft() * ratio,
                            region.boundingRect().size() * ratio);
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            const QPoint at(x, y);
            const QRgb expected = output.contains(at) && paintedPart.contains(at)
                                      ? DeviceSample(bitmap, output, at)
                                      : kYellow.rgb();
            QVERIFY2(device.pixel(at) == expected, qPrintable(QString("at %1,%2 %3 %4")
                                                                  .arg(x)
                                                                  .arg(y)
                                                                  .arg(device.pixel(at), 0, 16)
                                                                  .arg(expected, 0, 16)));
        }
    }
}

void PictureBoxTest::press_data() {
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<QString>("expected");

    const Qt::KeyboardModifiers none;
    for (const BoxPlace& place : kPlaces) {
        const QRect g = place.geometry;
        const QString name = place.name;
        // Box positions count from 0, so the last one in a 100 by 153 box is 99,152; bottomRight()
        // is that same pixel, and one further is outside.
        const QString last = QString("%1,%2").arg(g.width() - 1).arg(g.height() - 1);
        QTest::addRow("%s left and top edge", place.name)
            << g.topLeft() << Qt::LeftButton << none << name + " L l 0,0";
        QTest::addRow("%s right and bottom edge", place.name)
            << g.bottomRight() << Qt::LeftButton << none << name + " L l " + last;
        QTest::addRow("%s left of it", place.name)
            << g.topLeft() - QPoint(1, 0) << Qt::LeftButton << none << QString();
        QTest::addRow("%s above it", place.name)
            << g.topLeft() - QPoint(0, 1) << Qt::LeftButton << none << QString();
        QTest::addRow("%s right of it", place.name)
            << g.topRight() + QPoint(1, 0) << Qt::LeftButton << none << QString();
        QTest::addRow("%s below it", place.name)
            << g.bottomLeft() + QPoint(0, 1) << Qt::LeftButton << none << QString();
    }
    // 60 - 48 = 12 and 330 - 248 = 82: below the 75 picture rows but still inside the box, which
    // takes presses over its whole area.
    QTest::newRow("uncovered rows")
        << QPoint(60, 330) << Qt::LeftButton << none << "Image3 L l 12,82";
    QTest::newRow("right") << QPoint(150, 20) << Qt::RightButton << none << "Image2 R r 6,4";
    QTest::newRow("middle") << QPoint(270, 30) << Qt::MiddleButton << none << "Image4 M m 6,14";
    QTest::newRow("modifiers") << QPoint(50, 250) << Qt::LeftButton
                               << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier |
                                                        Qt::AltModifier)
                               << "Image3 L SACl 2,2";
    QTest::newRow("back button") << QPoint(30, 30) << Qt::BackButton << none << QString();
    QTest::newRow("forward button") << QPoint(30, 30) << Qt::ForwardButton << none << QString();
}

void PictureBoxTest::press() {
    QFETCH(QPoint, position);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(QString, expected);

    BoxWindow window;
    QVERIFY(window.ShowWithFocus());
    // The events go to the window's handle, so Qt itself picks the widget under the position;
    // sending them to a box would skip that choice.
    QTest::mousePress(window.windowHandle(), button, keys, position);
    QTest::mouseRelease(window.windowHandle(), button, keys, position);
    QCOMPARE(window.presses, expected.isEmpty() ? QStringList() : QStringList{expected});
    QCOMPARE(QApplication::focusWidget(), window.edit);
}

void PictureBoxTest::doubleClick_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QStringList>("expected");

    // A double click counts as two presses, the second with d.
    QTest::newRow("left") << Qt::LeftButton << QStringList{"Image2 L l 6,4", "Image2 L ld 6,4"};
    QTest::newRow("right") << Qt::RightButton << QStringList{"Image2 R r 6,4", "Image2 R rd 6,4"};
    QTest::newRow("middle") << Qt::MiddleButton << QStringList{"Image2 M m 6,4", "Image2 M md 6,4"};
}

void PictureBoxTest::doubleClick() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QStringList, expected);

    BoxWindow window;
    QVERIFY(window.ShowWithFocus());
    QTest::mouseDClick(window.windowHandle(), button, {}, QPoint(150, 20));
    QCOMPARE(window.presses, expected);
    QCOMPARE(QApplication::focusWidget(), window.edit);
}

void PictureBoxTest::captureByLeftPress_data() {
    QTest::addColumn<Qt::MouseButton>("first");
    QTest::addColumn<QPoint>("firstAt");
    QTest::addColumn<Qt::MouseButton>("second");
    QTest::addColumn<QPoint>("secondAt");
    QTest::addColumn<QStringList>("expected");

    const QPoint onImage1(30, 30);
    const QPoint onImage2(150, 30);
    // While left holds, the box that got the press takes the second one too, in its own
    // coordinates: 150 - 24 = 126. Positions may therefore fall outside the box or even the
    // window.
    QTest::newRow("left holds, right over another box")
        << Qt::LeftButton << onImage1 << Qt::RightButton << onImage2
        << QStringList{"Image1 L l 6,14", "Image1 R lr 126,14"};
    QTest::newRow("left holds, middle over the background")
        << Qt::LeftButton << onImage1 << Qt::MiddleButton << QPoint(200, 380)
        << QStringList{"Image1 L l 6,14", "Image1 M lm 176,364"};
    QTest::newRow("left holds, right outside the window")
        << Qt::LeftButton << onImage1 << Qt::RightButton << QPoint(600, 420)
        << QStringList{"Image1 L l 6,14", "Image1 R lr 576,404"};
    // Without a capture the second press goes to the box under it; "lr" follows the letter order
    // of ShiftText, not the order of pressing.
    QTest::newRow("right does not capture")
        << Qt::RightButton << onImage1 << Qt::LeftButton << onImage2
        << QStringList{"Image1 R r 6,14", "Image2 L lr 6,14"};
    QTest::newRow("middle does not capture")
        << Qt::MiddleButton << onImage1 << Qt::RightButton << onImage2
        << QStringList{"Image1 M m 6,14", "Image2 R rm 6,14"};
    // The window itself holds the mouse here, so the press over Image2 reaches no box.
    QTest::newRow("left on the background holds for the window")
        << Qt::LeftButton << QPoint(200, 380) << Qt::RightButton << onImage2 << QStringList();
}

void PictureBoxTest::captureByLeftPress() {
    QFETCH(Qt::MouseButton, first);
    QFETCH(QPoint, firstAt);
    QFETCH(Qt::MouseButton, second);
    QFETCH(QPoint, secondAt);
    QFETCH(QStringList, expected);

    BoxWindow window;
    QVERIFY(window.ShowWithFocus());
    QWindow* handle = window.windowHandle();
    // Announced only when secondAt is outside: Qt Test fails a test whose expected messages do not
    // turn up.
    if (!QRect(QPoint(), handle->size()).contains(secondAt)) {
        // QTest warns for each of the three events that follow.
        for (int i = 0; i < 3; ++i) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside target window"));
        }
    }
    QTest::mousePress(handle, first, {}, firstAt);
    QTest::mousePress(handle, second, {}, secondAt);
    // The first button is released last, so its hold lasts through the second, and no button stays
    // down for the next row.
    QTest::mouseRelease(handle, second, {}, secondAt);
    QTest::mouseRelease(handle, first, {}, secondAt);
    QCOMPARE(window.presses, expected);
    QCOMPARE(QApplication::focusWidget(), window.edit);
}

void PictureBoxTest::releasesAndWheelNeverCall() {
    BoxWindow window;
    QVERIFY(window.ShowWithFocus());
    QWindow* handle = window.windowHandle();
    const QPoint onImage4(300, 100);
    // Pressed on the background, then released over Image4, so the box could see a release but no
    // press.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(200, 380));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, onImage4);
    QTest::mousePress(handle, Qt::BackButton, {}, onImage4);
    QTest::mouseRelease(handle, Qt::BackButton, {}, onImage4);
    QWheelEvent wheel(onImage4, handle->mapToGlobal(onImage4), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(handle, &wheel);
    QCOMPARE(window.presses, QStringList());
    QCOMPARE(QApplication::focusWidget(), window.edit);
}

void PictureBoxTest::failedDecodeReportedOnce_data() {
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<int>("code");
    const QByteArray picture = Encode(200, 300, Sampling::YCbCr420);
    QTest::newRow("second scan") << WithUnexpectedSecondScan(picture) << int(JERR_EOI_EXPECTED);
    // 12.9 GB of bitmap from a few kilobytes, beyond the memory there is.
    QTest::newRow("claims 65500 x 65500")
        << WithClaimedSize(picture, 65500, 65500) << int(JERR_OUT_OF_MEMORY);
}

void PictureBoxTest::failedDecodeReportedOnce() {
    QFETCH(QByteArray, failing);
    QFETCH(int, code);
    // cleanup leaves the count alone, and the second row would otherwise start at 1.
    reportCount = 0;
    ErrorBoundary::SetReporter(CountReport);
    // 64 << 20 is 67108864, far under the 65500 * 65500 * 3 = 12870750000 bytes claimed, so the
    // refusal does not hang on the memory of the machine. It must be in place before the window
    // first paints.
    PictureMemory::OverrideLimit(64 << 20);
    BoxWindow window(Record("TJPEGImage", failing));
    QVERIFY(window.ShowWithFocus());
    // The failure comes up while painting, so the test waits for it; the other three boxes must
    // decode all the same.
    QTRY_COMPARE(reportCount, 1);
    QCOMPARE(lastReport, QString("JPEG error #%1").arg(code));
    QCOMPARE(window.Decoded(), (QStringList{"Image2", "Image4", "Image3"}));

    // Two more paints, one from update and one from grab, must not report again.
    window.update();
    QTest::qWait(20);
    const QImage shot = window.grab().toImage();
    QTest::qWait(20);
    QCOMPARE(reportCount, 1);
    const QRect box = window.Box("Image1")->geometry();
    // With no bitmap, the whole box shows the window's yellow; the comparison image takes drawn's
    // size and format so that only the pixels can differ.
    const QImage drawn = shot.copy(box);
    QImage yellow(drawn.size(), drawn.format());
    yellow.fill(kYellow);
    QCOMPARE(drawn, yellow);
    QVERIFY(!window.Box("Image1")->testAttribute(Qt::WA_OpaquePaintEvent));
}

QTEST_MAIN(PictureBoxTest)
#include "PictureBoxTest.moc"
