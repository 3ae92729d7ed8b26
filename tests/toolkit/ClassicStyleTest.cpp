#include "toolkit/ClassicStyle.h"
#include "toolkit/ClassicLook.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <memory>

Q_DECLARE_METATYPE(QStyle::PrimitiveElement)
Q_DECLARE_METATYPE(QStyle::State)

namespace {

enum class PainterSetup { Plain, Translated, HalfTranslated, Antialiased, DoubleDensity };
enum class Option { Frame, Button, DefaultButton, Plain };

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
    case Option::Plain:
        break;
    }
    return std::make_unique<QStyleOption>();
}

QImage Drawn(const QStyle& style, QStyle::PrimitiveElement element, const QStyleOption& option,
             PainterSetup setup) {
    const qreal ratio = setup == PainterSetup::DoubleDensity ? 2.0 : 1.0;
    QImage image(QSize(90, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(10, 200, 30));
    QPainter painter(&image);
    if (setup == PainterSetup::Translated) {
        painter.translate(3, 2);
    } else if (setup == PainterSetup::HalfTranslated) {
        painter.translate(0.5, 0.5);
    } else if (setup == PainterSetup::Antialiased) {
        painter.setRenderHint(QPainter::Antialiasing);
    }
    style.drawPrimitive(element, &option, &painter);
    return image;
}

} // namespace

class ClassicStyleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bevelPixelsAsWindows_data();
    void bevelPixelsAsWindows();
    void controlsDrawnAsWindows_data();
    void controlsDrawnAsWindows();
    void defaultFontNamesTheFamilyThatDrawsIt();

private:
    QFont desktopFont_;
    std::unique_ptr<QStyle> windows_;
    std::unique_ptr<ClassicStyle> classic_;
};

void ClassicStyleTest::initTestCase() {
    desktopFont_ = QApplication::font();
    ClassicLook::Apply(*qApp);
    windows_.reset(QStyleFactory::create(QStringLiteral("Windows")));
    classic_ = std::make_unique<ClassicStyle>(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(windows_ != nullptr);
}

void ClassicStyleTest::bevelPixelsAsWindows_data() {
    QTest::addColumn<QStyle::PrimitiveElement>("element");
    QTest::addColumn<int>("option");
    QTest::addColumn<QStyle::State>("state");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("setup");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("translucent");

    const struct {
        const char* name;
        QStyle::PrimitiveElement element;
        Option option;
        QStyle::State state;
    } kinds[] = {
        {"edit frame", QStyle::PE_FrameLineEdit, Option::Frame, QStyle::State_Sunken},
        {"edit panel", QStyle::PE_PanelLineEdit, Option::Frame, QStyle::State_Sunken},
        {"plain frame", QStyle::PE_Frame, Option::Frame, QStyle::State_None},
        {"raised frame", QStyle::PE_Frame, Option::Frame, QStyle::State_Raised},
        {"raised sunken frame", QStyle::PE_Frame, Option::Frame,
         QStyle::State_Raised | QStyle::State_Sunken},
        {"frame without frame option", QStyle::PE_Frame, Option::Plain, QStyle::State_Sunken},
        {"raised button", QStyle::PE_PanelButtonCommand, Option::Button, QStyle::State_Raised},
        {"pressed button", QStyle::PE_PanelButtonCommand, Option::Button, QStyle::State_Sunken},
        {"checked button", QStyle::PE_PanelButtonCommand, Option::Button, QStyle::State_On},
        {"pressed checked button", QStyle::PE_PanelButtonCommand, Option::Button,
         QStyle::State_On | QStyle::State_Sunken},
        {"flat button", QStyle::PE_PanelButtonCommand, Option::Button, QStyle::State_None},
        {"pressed default button", QStyle::PE_PanelButtonCommand, Option::DefaultButton,
         QStyle::State_Sunken},
        {"raised default button", QStyle::PE_PanelButtonCommand, Option::DefaultButton,
         QStyle::State_Raised},
    };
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
                  {"antialiased", PainterSetup::Antialiased},
                  {"double density", PainterSetup::DoubleDensity}};
    for (const auto& kind : kinds) {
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
        styleOption->palette.setCurrentColorGroup(QPalette::Disabled);
    }
    if (translucent) {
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
        QTRY_VERIFY(control->hasFocus());
    }
    control->setStyle(windows_.get());
    const QImage expected = control->grab().toImage();
    control->setStyle(classic_.get());
    const QImage actual = control->grab().toImage();
    control->setStyle(nullptr);
    QCOMPARE(actual, expected);
}

QTEST_MAIN(ClassicStyleTest)
// Qt's stand-in default, which no font carries, would be resolved through
// fontconfig's fallbacks at each first layout in it; a desktop's own font stays.
void ClassicStyleTest::defaultFontNamesTheFamilyThatDrawsIt() {
    const QFont font = QApplication::font();
    if (desktopFont_.family() == u"Sans Serif") {
        QCOMPARE(font.family(), QFontInfo(desktopFont_).family());
        QCOMPARE(QFontInfo(font).family(), font.family());
    } else {
        QCOMPARE(font.family(), desktopFont_.family());
    }
    QCOMPARE(font.pointSizeF(), desktopFont_.pointSizeF());
    QCOMPARE(font.pixelSize(), desktopFont_.pixelSize());
    QCOMPARE(font.weight(), desktopFont_.weight());
    QCOMPARE(font.style(), desktopFont_.style());
}

#include "ClassicStyleTest.moc"
