/*
 * Paints style primitives and whole controls into images and compares them pixel by pixel. At
 * scale 1 the classic style is held against Qt's Windows style; at larger device pixel ratios it
 * is held against its own scale-1 drawing with the pixels enlarged. The table kPrimitives feeds
 * both kinds of primitive test through the data functions, MakeOption turns a row's option kind
 * into a style option, and the images start out filled with kBehind so that unpainted pixels show.
 * initTestCase has to run first, since it applies the look and creates the two styles the other
 * tests share.
 */
#include "toolkit/look/ClassicStyle.h"
#include "toolkit/controls/TButton.h"
#include "toolkit/controls/TEdit.h"
#include "toolkit/look/ClassicLook.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <memory>

Q_DECLARE_METATYPE(QStyle::PrimitiveElement)
Q_DECLARE_METATYPE(QStyle::State)

namespace {

enum class PainterSetup { Plain, Translated, HalfTranslated, Antialiased };
// Plain stands for a bare QStyleOption, on which qstyleoption_cast to a frame or button option
// gives null; that is how a row reaches a style's path for a missing option type.
enum class Option { Frame, Button, DefaultButton, FocusFrame, FocusFrameOnFace, Plain };

// Gives a new option for each call and fills in only what depends on the kind. State, rectangle
// and palette are left at their defaults, and the caller sets them before drawing.
std::unique_ptr<QStyleOption> MakeOption(Option kind) {
    switch (kind) {
    case Option::Frame: {
        auto frame = std::make_unique<QStyleOptionFrame>();
        frame->lineWidth = 2;
        return frame;
    }
    case Option::Button:
        return std::make_unique<QStyleOptionButton>();
    case Option::DefaultButton: {
        auto button = std::make_unique<QStyleOptionButton>();
        button->features = QStyleOptionButton::DefaultButton;
        return button;
    }
    case Option::FocusFrame:
        return std::make_unique<QStyleOptionFocusRect>();
    case Option::FocusFrameOnFace: {
        auto focus = std::make_unique<QStyleOptionFocusRect>();
        focus->backgroundColor = QColor(192, 192, 192);
        return focus;
    }
    case Option::Plain:
        break;
    }
    return std::make_unique<QStyleOption>();
}

// Opaque, so a pixel that a style leaves out keeps exactly this colour and a translucent one mixes
// with it; both then show up in a comparison.
const QColor kBehind(10, 200, 30);
// Leaves a margin round the largest primitive: 75x25 at (6, 4) ends at column 80 and row 28, and
// at column 83 and row 30 when translated by (3, 2). Painting just outside the rectangle therefore
// lands on the image and is noticed.
const QSize kCanvas(90, 40);

// Each call has its own image and painter, so nothing one style leaves set on the painter can
// reach the drawing of the other.
QImage Drawn(const QStyle& style, QStyle::PrimitiveElement element, const QStyleOption& option,
             PainterSetup setup) {
    QImage image(kCanvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBehind);
    QPainter painter(&image);
    if (setup == PainterSetup::Translated) {
        painter.translate(3, 2);
    } else if (setup == PainterSetup::HalfTranslated) {
        // Puts the edges between device pixels: a left edge at 6 falls on 6.5, so the two styles
        // agree only if they round alike.
        painter.translate(0.5, 0.5);
    } else if (setup == PainterSetup::Antialiased) {
        painter.setRenderHint(QPainter::Antialiasing);
    }
    style.drawPrimitive(element, &option, &painter);
    return image;
}

// The device pixels that logical pixel `index` covers at `ratio` begin here:
// those whose centres it holds, as Qt fills a rectangle.
int DeviceEdge(int index, qreal ratio) {
    // Pixel n runs from its own edge up to the edge of n + 1, so neighbours meet without gap or
    // overlap. At 1.25 the edges of 0 to 4 are 0, 1, 3, 4 and 5, which makes the second pixel two
    // device pixels wide and the others one.
    return qRound(index * ratio);
}

// A canvas of `logical` pixels at `ratio`, filled with what lies behind.
QImage Canvas(QSize logical, qreal ratio) {
    // The size is counted in device pixels: 90x40 at 1.25 gives 113x50, as 112.5 rounds up.
    QImage image(DeviceEdge(logical.width(), ratio), DeviceEdge(logical.height(), ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(kBehind);
    return image;
}

// The scale-1 drawing enlarged to `ratio`, each pixel covering its device pixels whole.
QImage Enlarged(const QImage& drawing, qreal ratio) {
    // Reads the drawing's size as a logical size, which holds only for a drawing made at ratio 1.
    QImage large = Canvas(drawing.size(), ratio);
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            // Half-open ranges: at 1.5 the drawing's pixel (1, 0) fills column 2 in rows 0 and 1.
            for (int j = DeviceEdge(y, ratio); j < DeviceEdge(y + 1, ratio); ++j) {
                for (int i = DeviceEdge(x, ratio); i < DeviceEdge(x + 1, ratio); ++i) {
                    large.setPixel(i, j, drawing.pixel(x, y));
                }
            }
        }
    }
    return large;
}

// The option's rectangle stays logical and the painter scales it, so at ratio 2 a primitive at (6,
// 4) starts at device pixel (12, 8).
QImage DrawnAt(const QStyle& style, QStyle::PrimitiveElement element, const QStyleOption& option,
               qreal ratio) {
    QImage image = Canvas(kCanvas, ratio);
    QPainter painter(&image);
    style.drawPrimitive(element, &option, &painter);
    return image;
}

// A widget as it paints itself at `ratio`.
QImage RenderedAt(QWidget& widget, qreal ratio) {
    QImage image = Canvas(widget.size(), ratio);
    // render also paints a widget that has not been shown, which the edit, plain button and scroll
    // bar of PrepareControl depend on.
    widget.render(&image);
    return image;
}

// Where the two differ, for a failure message.
QByteArray FirstDifference(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) {
        return "sizes differ";
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                return QStringLiteral("device pixel %1, %2 is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(actual.pixel(x, y)).name(), QColor(expected.pixel(x, y)).name())
                    .toLatin1();
            }
        }
    }
    return {};
}

// 1.25 and 1.5 make logical pixels of uneven width, 2 and 3 make them even, and 1 leaves the
// drawing as it is.
const qreal kRatios[] = {1.0, 1.25, 1.5, 2.0, 3.0};

} // namespace

class ClassicStyleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bevelPixelsAsWindows_data();
    void bevelPixelsAsWindows();
    void controlsDrawnAsWindows_data();
    void controlsDrawnAsWindows();
    void defaultFrameAroundTheWholeButton();
    void primitivesEnlarged_data();
    void primitivesEnlarged();
    void controlsEnlarged_data();
    void controlsEnlarged();
    void defaultButtonsFramedWhole_data();
    void defaultButtonsFramedWhole();
    void defaultFontNamesTheFamilyThatDrawsIt();

private:
    QFont desktopFont_;
    // Both styles are owned here and outlive the widgets of the tests, because QWidget::setStyle
    // does not take ownership.
    std::unique_ptr<QStyle> windows_;
    std::unique_ptr<ClassicStyle> classic_;
};

void ClassicStyleTest::initTestCase() {
    // Has to be read before Apply, or the font test would compare the applied font with itself.
    desktopFont_ = QApplication::font();
    ClassicLook::Apply(*qApp);
    windows_.reset(QStyleFactory::create(QStringLiteral("Windows")));
    classic_ = std::make_unique<ClassicStyle>(QStyleFactory::create(QStringLiteral("Windows")));
    // The factory returns null for a style it does not have. A failure here makes Qt Test skip the
    // test functions, which would dereference the pointer.
    QVERIFY(windows_ != nullptr);
}

// One row serves both bevelPixelsAsWindows and primitivesEnlarged; the two flags decide which of
// them takes it.
struct PrimitiveKind {
    const char* name;
    QStyle::PrimitiveElement element;
    Option option;
    QStyle::State state;
    bool enlargedByTheClassicStyle;
    // Only the default button's frame turns this off; its scale-1 pixels are checked by
    // defaultFrameAroundTheWholeButton instead.
    bool asWindowsAtScale1 = true;
};

// The frame without a frame option and the checked button's dotted face are
// left to the Windows style at every scale. The Windows style draws the
// default button's frame one pixel short on the right and at the bottom.
const PrimitiveKind kPrimitives[] = {
    {"edit frame", QStyle::PE_FrameLineEdit, Option::Frame, QStyle::State_Sunken, true},
    {"edit panel", QStyle::PE_PanelLineEdit, Option::Frame, QStyle::State_Sunken, true},
    {"plain frame", QStyle::PE_Frame, Option::Frame, QStyle::State_None, true},
    {"raised frame", QStyle::PE_Frame, Option::Frame, QStyle::State_Raised, true},
    {"raised sunken frame", QStyle::PE_Frame, Option::Frame,
     QStyle::State_Raised | QStyle::State_Sunken, true},
    {"frame without frame option", QStyle::PE_Frame, Option::Plain, QStyle::State_Sunken, false},
    {"raised button", QStyle::PE_PanelButtonCommand, Option::Button, QStyle::State_Raised, true},
    {"pressed button", QStyle::PE_PanelButtonCommand, Option::Button, QStyle::State_Sunken, true},
    {"checked button", QStyle::PE_PanelButtonCommand, Option::Button, QStyle::State_On, false},
    {"pressed checked button", QStyle::PE_PanelButtonCommand, Option::Button,
     QStyle::State_On | QStyle::State_Sunken, true},
    {"flat button", QStyle::PE_PanelButtonCommand, Option::Button, QStyle::State_None, true},
    {"pressed default button", QStyle::PE_PanelButtonCommand, Option::DefaultButton,
     QStyle::State_Sunken, true},
    {"raised default button", QStyle::PE_PanelButtonCommand, Option::DefaultButton,
     QStyle::State_Raised, true},
    {"keyboard focus frame", QStyle::PE_FrameFocusRect, Option::FocusFrame,
     QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange, true},
    {"focus frame on a face", QStyle::PE_FrameFocusRect, Option::FocusFrameOnFace,
     QStyle::State_HasFocus, true},
    {"default button frame", QStyle::PE_FrameDefaultButton, Option::DefaultButton,
     QStyle::State_Raised, true, false},
};

// Crosses 15 of the 16 primitives with 8 sizes, 4 painter setups, enabled or disabled and opaque
// or translucent: 15 * 8 * 4 * 2 * 2 gives 1920 rows.
void ClassicStyleTest::bevelPixelsAsWindows_data() {
    QTest::addColumn<QStyle::PrimitiveElement>("element");
    QTest::addColumn<int>("option");
    QTest::addColumn<QStyle::State>("state");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("setup");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("translucent");

    // Two opposite edges of a two-pixel bevel need four pixels. Sizes below that make the edges
    // overlap, so the order in which the lines are painted decides the result.
    const struct {
        const char* name;
        QSize size;
    } sizes[] = {{"1x1", {1, 1}}, {"2x2", {2, 2}}, {"3x3", {3, 3}},     {"3x8", {3, 8}},
                 {"4x9", {4, 9}}, {"5x5", {5, 5}}, {"57x21", {57, 21}}, {"75x25", {75, 25}}};
    const struct {
        const char* name;
        PainterSetup setup;
    } setups[] = {{"plain", PainterSetup::Plain},
                  {"translated", PainterSetup::Translated},
                  {"half translated", PainterSetup::HalfTranslated},
                  {"antialiased", PainterSetup::Antialiased}};
    for (const auto& kind : kPrimitives) {
        if (!kind.asWindowsAtScale1) {
            continue;
        }
        for (const auto& size : sizes) {
            for (const auto& setup : setups) {
                for (const bool disabled : {false, true}) {
                    for (const bool translucent : {false, true}) {
                        QTest::addRow("%s %s %s%s%s", kind.name, size.name, setup.name,
                                      disabled ? " disabled" : "",
                                      translucent ? " translucent" : "")
                            << kind.element << static_cast<int>(kind.option)
                            << (kind.state |
                                (disabled ? QStyle::State_None : QStyle::State_Enabled))
                            << size.size << static_cast<int>(setup.setup) << disabled
                            << translucent;
                    }
                }
            }
        }
    }
}

void ClassicStyleTest::bevelPixelsAsWindows() {
    QFETCH(QStyle::PrimitiveElement, element);
    QFETCH(int, option);
    QFETCH(QStyle::State, state);
    QFETCH(QSize, size);
    QFETCH(int, setup);
    QFETCH(bool, disabled);
    QFETCH(bool, translucent);

    const std::unique_ptr<QStyleOption> styleOption = MakeOption(static_cast<Option>(option));
    styleOption->state = state;
    styleOption->rect = QRect(QPoint(6, 4), size);
    styleOption->palette = QApplication::palette();
    if (disabled) {
        // The state alone does not change the colours: they come from the palette's current group.
        styleOption->palette.setCurrentColorGroup(QPalette::Disabled);
    }
    if (translucent) {
        // A translucent pixel painted twice differs from one painted once, so overlapping lines
        // must overlap as in the Windows style: one coat of this blue takes the green of kBehind
        // from 200 to about 100, a second to about 50. Set without a group, the colours hold for
        // the disabled group too.
        styleOption->palette.setColor(QPalette::Dark, QColor(0, 0, 255, 128));
        styleOption->palette.setColor(QPalette::Button, QColor(255, 0, 0, 100));
    }
    const auto painterSetup = static_cast<PainterSetup>(setup);
    const QImage expected = Drawn(*windows_, element, *styleOption, painterSetup);
    const QImage actual = Drawn(*classic_, element, *styleOption, painterSetup);
    QCOMPARE(actual, expected);
}

void ClassicStyleTest::controlsDrawnAsWindows_data() {
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("edit") << false << false << false << true;
    QTest::newRow("focused edit") << false << true << false << true;
    QTest::newRow("disabled edit") << false << false << false << false;
    QTest::newRow("button") << true << false << false << true;
    QTest::newRow("focused button") << true << true << false << true;
    QTest::newRow("pressed button") << true << true << true << true;
    QTest::newRow("disabled button") << true << false << false << false;
}

// The controls as a window shows them, through each style.
void ClassicStyleTest::controlsDrawnAsWindows() {
    QFETCH(bool, button);
    QFETCH(bool, focused);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);

    QWidget window;
    window.resize(120, 60);
    QWidget* control = nullptr;
    if (button) {
        auto* pushButton = new QPushButton(QStringLiteral("&Go"), &window);
        pushButton->setDown(pressed);
        control = pushButton;
    } else {
        control = new QLineEdit(QStringLiteral("3,5"), &window);
    }
    control->setGeometry(10, 10, 75, 25);
    control->setEnabled(enabled);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (focused) {
        window.activateWindow();
        control->setFocus();
        // Activation comes from the window system and may arrive later, so the check is repeated
        // until it holds or times out.
        QTRY_VERIFY(control->hasFocus());
    }
    // One widget wears the two styles in turn, so its text, size, focus and state are the same in
    // both images.
    control->setStyle(windows_.get());
    const QImage expected = control->grab().toImage();
    control->setStyle(classic_.get());
    const QImage actual = control->grab().toImage();
    control->setStyle(nullptr);
    QCOMPARE(actual, expected);
}

// Windows draws a default button's black frame around the whole button; a
// pixel short, the last column and row show what lies behind.
void ClassicStyleTest::defaultFrameAroundTheWholeButton() {
    QStyleOptionButton option;
    option.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_HasFocus;
    option.features = QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton;
    option.rect = QRect(6, 4, 75, 25);
    option.palette = QApplication::palette();
    const QImage image = DrawnAt(*classic_, QStyle::PE_FrameDefaultButton, option, 1.0);
    // The rectangle without its outermost pixels: columns 7 to 79 and rows 5 to 27. The frame is
    // what remains, columns 6 and 80 and rows 4 and 28.
    const QRect inside = option.rect.adjusted(1, 1, -1, -1);
    // Goes over the whole canvas, so that paint inside the frame or outside the rectangle fails as
    // well as a gap in the line.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool onFrame = option.rect.contains(x, y) && !inside.contains(x, y);
            // The system's darkest shadow: black in the classic colours.
            const QColor expected = onFrame ? option.palette.color(QPalette::Shadow) : kBehind;
            QVERIFY2(image.pixelColor(x, y) == expected,
                     qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    }
}

// Takes 14 of the 16 primitives, among them the default button's frame, which needs no likeness to
// the Windows style here. With 4 sizes, 5 ratios and 2 states that gives 560 rows.
void ClassicStyleTest::primitivesEnlarged_data() {
    QTest::addColumn<QStyle::PrimitiveElement>("element");
    QTest::addColumn<int>("option");
    QTest::addColumn<QStyle::State>("state");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    const QSize sizes[] = {{3, 3}, {5, 5}, {57, 21}, {75, 25}};
    for (const auto& kind : kPrimitives) {
        if (!kind.enlargedByTheClassicStyle) {
            continue;
        }
        for (const QSize size : sizes) {
            for (const qreal ratio : kRatios) {
                for (const bool disabled : {false, true}) {
                    QTest::addRow("%s %dx%d at %g%s", kind.name, size.width(), size.height(), ratio,
                                  disabled ? " disabled" : "")
                        << kind.element << static_cast<int>(kind.option)
                        << (kind.state | (disabled ? QStyle::State_None : QStyle::State_Enabled))
                        << size << ratio;
                }
            }
        }
    }
}

// At every device pixel ratio the look is the scale-1 look enlarged: each line
// a logical pixel wide, and nothing behind showing between the lines.
void ClassicStyleTest::primitivesEnlarged() {
    QFETCH(QStyle::PrimitiveElement, element);
    QFETCH(int, option);
    QFETCH(QStyle::State, state);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);

    const std::unique_ptr<QStyleOption> styleOption = MakeOption(static_cast<Option>(option));
    styleOption->state = state;
    styleOption->rect = QRect(QPoint(6, 4), size);
    styleOption->palette = QApplication::palette();
    if (!state.testFlag(QStyle::State_Enabled)) {
        styleOption->palette.setCurrentColorGroup(QPalette::Disabled);
    }
    // The reference is the classic style's own drawing at ratio 1. At 1.5 logical column 6, the
    // rectangle's first, must cover device columns 9 and 10, and column 7 device column 11 alone.
    const QImage expected = Enlarged(DrawnAt(*classic_, element, *styleOption, 1.0), ratio);
    const QImage actual = DrawnAt(*classic_, element, *styleOption, ratio);
    const QByteArray difference = FirstDifference(actual, expected);
    QVERIFY2(difference.isEmpty(), difference.constData());
}

namespace {
enum class Control { Edit, Button, FocusedButton, PressedButton, ErrorBoxButton, ScrollBar };
}

void ClassicStyleTest::controlsEnlarged_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<qreal>("ratio");
    const struct {
        const char* name;
        Control control;
    } controls[] = {{"edit", Control::Edit},
                    {"button", Control::Button},
                    {"focused button", Control::FocusedButton},
                    {"pressed button", Control::PressedButton},
                    {"error box button", Control::ErrorBoxButton},
                    {"scroll bar", Control::ScrollBar}};
    for (const auto& control : controls) {
        for (const qreal ratio : kRatios) {
            QTest::addRow("%s at %g", control.name, ratio)
                << static_cast<int>(control.control) << ratio;
        }
    }
}

namespace {

// Sets `shown` to the control of that kind in its state, in `window` or `box`.
void PrepareControl(Control kind, QWidget& window, QMessageBox& box, QWidget*& shown) {
    // A failing check below returns from this function alone, so the control is handed back by
    // reference, and in the branches with checks it is set only once it is ready.
    window.resize(140, 60);
    if (kind == Control::Edit) {
        // Never shown, so that no caret blinks in it.
        shown = new TEdit(&window);
        shown->setGeometry(10, 10, 57, 21);
    } else if (kind == Control::Button) {
        // Never shown, so that it never takes the focus.
        shown = new TButton(&window);
        shown->setGeometry(10, 10, 97, 33);
    } else if (kind == Control::ScrollBar) {
        // Arrows, trough on both sides and slider.
        auto* bar = new QScrollBar(Qt::Horizontal, &window);
        bar->setRange(0, 100);
        bar->setValue(30);
        bar->setGeometry(0, 0, 137, 16);
        shown = bar;
    } else if (kind == Control::ErrorBoxButton) {
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        auto* button = box.button(QMessageBox::Ok);
        button->setText(QString());
        // The box gives the focus to its only button by itself; this waits for it.
        QTRY_VERIFY(button->hasFocus());
        shown = button;
    } else {
        auto* button = new TButton(&window);
        button->setGeometry(10, 10, 97, 33);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        // Set after the focus has arrived, because a Qt push button comes up again when it loses
        // the focus.
        button->setDown(kind == Control::PressedButton);
        shown = button;
    }
}

} // namespace

// The controls as a window of that ratio paints them, without their texts
// (which are drawn sharper, not enlarged).
void ClassicStyleTest::controlsEnlarged() {
    QFETCH(int, control);
    QFETCH(qreal, ratio);

    QWidget window;
    QMessageBox box(QMessageBox::Critical, QString(), QStringLiteral("x"), QMessageBox::Ok);
    QWidget* shown = nullptr;
    PrepareControl(static_cast<Control>(control), window, box, shown);
    // If the box did not become active, for example, shown is still null here and must not be
    // used.
    if (QTest::currentTestFailed()) {
        return;
    }
    const QImage expected = Enlarged(RenderedAt(*shown, 1.0), ratio);
    const QImage actual = RenderedAt(*shown, ratio);
    const QByteArray difference = FirstDifference(actual, expected);
    QVERIFY2(difference.isEmpty(), difference.constData());
}

void ClassicStyleTest::defaultButtonsFramedWhole_data() {
    QTest::addColumn<int>("control");
    QTest::newRow("focused button") << static_cast<int>(Control::FocusedButton);
    QTest::newRow("pressed button") << static_cast<int>(Control::PressedButton);
    QTest::newRow("error box button") << static_cast<int>(Control::ErrorBoxButton);
}

// The focused button, the one held down and the error box's button each have
// a black outer line all round.
void ClassicStyleTest::defaultButtonsFramedWhole() {
    QFETCH(int, control);

    QWidget window;
    QMessageBox box(QMessageBox::Critical, QString(), QStringLiteral("x"), QMessageBox::Ok);
    QWidget* shown = nullptr;
    PrepareControl(static_cast<Control>(control), window, box, shown);
    if (QTest::currentTestFailed()) {
        return;
    }
    const QImage image = RenderedAt(*shown, 1.0);
    // At ratio 1 the image is as large as the widget: for a 97x33 button the ring outside this
    // rectangle has 2 * 97 + 2 * 31 = 256 pixels.
    const QRect inside = image.rect().adjusted(1, 1, -1, -1);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!inside.contains(x, y)) {
                QVERIFY2(image.pixelColor(x, y) == shown->palette().color(QPalette::Shadow),
                         qPrintable(QStringLiteral("pixel %1, %2 is %3")
                                        .arg(x)
                                        .arg(y)
                                        .arg(image.pixelColor(x, y).name())));
            }
        }
    }
}

QTEST_MAIN(ClassicStyleTest)
// Qt's stand-in default, which no font carries, would be resolved through
// fontconfig's fallbacks at each first layout in it; a desktop's own font stays.
void ClassicStyleTest::defaultFontNamesTheFamilyThatDrawsIt() {
    const QFont font = QApplication::font();
    if (desktopFont_.family() == u"Sans Serif") {
        QCOMPARE(font.family(), QFontInfo(desktopFont_).family());
        // A family that resolves to itself is a real one, so layouts in it need no fallback.
        QCOMPARE(QFontInfo(font).family(), font.family());
    } else {
        QCOMPARE(font.family(), desktopFont_.family());
    }
    // A QFont holds its size in points or in pixels and gives -1 for the other, so the two
    // comparisons together also catch a change of unit.
    QCOMPARE(font.pointSizeF(), desktopFont_.pointSizeF());
    QCOMPARE(font.pixelSize(), desktopFont_.pixelSize());
    QCOMPARE(font.weight(), desktopFont_.weight());
    QCOMPARE(font.style(), desktopFont_.style());
}

#include "ClassicStyleTest.moc"
