// The main window as built from its stored description: the control table, the
// resolution rule, focus and keys, scrolling, and picture naming.
#include "main_window/TForm1.h"
#include "platform/WindowFrame.h"
#include "tests/support/FrameTestMain.h"
#include "tests/support/ModalBoxWatcher.h"
#include "tests/support/ShownForm.h"
#include "toolkit/controls/TButton.h"
#include "toolkit/controls/TEdit.h"
#include "toolkit/controls/TImage.h"
#include "toolkit/controls/TLabel.h"
#include "toolkit/pictures/TJPEGImage.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QResource>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// Looks a control up by its stored name. A missing name ends the whole program through qFatal, not
// just the current row, so callers use the result without a null check.
QWidget* Control(TForm1& form, const QString& name) {
    QWidget* control = form.FindComponent(name);
    if (control == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return control;
}

// Gives the object name of the focused widget, or "(none)" when nothing has focus. The text form
// makes a failed comparison print which control had the focus, and "(none)" stays distinct from a
// focused widget that has no name.
QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus == nullptr ? QStringLiteral("(none)") : focus->objectName();
}

} // namespace

// Slots ending in _data fill the rows for the slot of the same name, which Qt Test then runs once
// per row. Each test builds its own form, so texts, focus and scroll positions do not carry over
// from one row to the next.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void controlTable_data();
    void controlTable();
    void emptyLabelsCoverOneSpace();
    void windowSettings();
    void resolutionRule_data();
    void resolutionRule();
    void firstActivationFocusesEdit1();
    void keys_data();
    void keys();
    void upAndDownMoveTheCaret_data();
    void upAndDownMoveTheCaret();
    void keysNeverScrollTheWindow_data();
    void keysNeverScrollTheWindow();
    void focusReturnsOnReactivation();
    void mousePressOnButtonKeepsFocusForEnter();
    void scrollBarsFollowClientSize_data();
    void scrollBarsFollowClientSize();
    void scrollStepsAndEnsureVisible();
    void picturePressNamesPicture_data();
    void picturePressNamesPicture();
    void label3ShrinksWithoutRemains();
    void sameNameTwiceDoesNotRepaint();
};

void MainWindowTest::controlTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontPixels");

    // Labels size themselves: their width is checked against the text measure.
    const struct {
        const char* name;
        const char* className;
        // Position and size at the design resolution. A width of 0 in the label rows is a
        // placeholder: controlTable measures a label's width from its text and does not compare
        // this number.
        QRect geometry;
        // UTF-16 because two captions are Cyrillic; the class and control names are plain Latin-1.
        const char16_t* text;
        int fontPixels;
    } rows[] = {
        {"Image1", "TImage", {24, 16, 100, 153}, u"", 11},
        {"Image2", "TImage", {144, 16, 100, 153}, u"", 11},
        {"Image4", "TImage", {264, 16, 100, 153}, u"", 11},
        {"Label1", "TLabel", {368, 48, 0, 13}, u"", 11},
        {"Label2", "TLabel", {115, 216, 0, 13}, u"", 11},
        {"Label3", "TLabel", {168, 216, 0, 22}, u"", 19},
        {"Image3", "TImage", {48, 248, 100, 97}, u"", 11},
        {"Label4", "TLabel", {408, 24, 0, 22}, u"a", 19},
        {"Label5", "TLabel", {408, 64, 0, 22}, u"b", 19},
        {"Label6", "TLabel", {408, 104, 0, 22}, u"c", 19},
        {"Label7", "TLabel", {408, 144, 0, 22}, u"d", 19},
        {"Edit1", "TEdit", {448, 24, 57, 21}, u"", 11},
        {"Edit2", "TEdit", {448, 64, 57, 21}, u"", 11},
        {"Edit3", "TEdit", {448, 104, 57, 21}, u"", 11},
        {"Edit4", "TEdit", {448, 144, 57, 21}, u"", 11},
        {"Label8", "TLabel", {264, 184, 0, 19}, u" Середнє арифм.", 16},
        {"Edit5", "TEdit", {440, 176, 65, 21}, u"", 11},
        {"Button1", "TButton", {392, 224, 97, 33}, u"Обчислення", 11},
    };
    // The control's name serves both as the row's tag and as the key for the lookup, so a failure
    // names the control it concerns.
    for (const auto& row : rows) {
        QTest::newRow(row.name) << QString::fromLatin1(row.name)
                                << QString::fromLatin1(row.className) << row.geometry
                                << QString::fromUtf16(row.text) << row.fontPixels;
    }
}

// Compares one control of a freshly built, unshown form with its table row. The checks common to
// all controls come first; then each cast picks out the checks for one class and gives null for
// the others.
void MainWindowTest::controlTable() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, fontPixels);

    // At 96 dpi the form keeps its designed sizes, so the table's numbers can be compared without
    // scaling.
    TForm1 form(nullptr, 96);
    QWidget* control = Control(form, name);
    // The name comes from the object's own meta-object, so the exact class is required: a derived
    // class with its own Q_OBJECT would fail here.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QCOMPARE(control->font().pixelSize(), fontPixels);
    // Drawn in the face asked for, at the size asked for, with every letter of
    // the text its own: no fallback face, no nearest raster size.
    const QFontInfo drawn(control->font());
    QCOMPARE(drawn.family(), control->font().family());
    QCOMPARE(drawn.pixelSize(), fontPixels);
    const QFontMetrics metrics(control->font());
    // Goes by whole code points, so a letter stored as a surrogate pair would count as one. An
    // empty text leaves nothing to check.
    for (const char32_t letter : text.toUcs4()) {
        QVERIFY2(metrics.inFontUcs4(letter),
                 qPrintable(QStringLiteral("U+%1 missing in %2")
                                .arg(uint(letter), 4, 16, QLatin1Char('0'))
                                .arg(drawn.family())));
    }
    QCOMPARE(control->pos(), geometry.topLeft());
    if (auto* label = qobject_cast<TLabel*>(control)) {
        QCOMPARE(label->Caption(), text);
        // An empty label is expected to be as wide as one space, not zero wide, so a space is
        // measured in its place.
        const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
        QCOMPARE(control->width(),
                 qRound(QFontMetricsF(control->font()).horizontalAdvance(measured)));
        // The table's heights are DejaVu Sans's, the face the layout was
        // measured in here; any face gives a label its own line height.
        QCOMPARE(control->height(), QFontMetrics(control->font()).height());
        // The designed height is compared only in the face it belongs to: 13 for an 11 pixel font,
        // 19 for 16 pixels and 22 for 19 pixels.
        if (drawn.family() == u"DejaVu Sans") {
            QCOMPARE(control->height(), geometry.height());
        }
    } else {
        QCOMPARE(control->size(), geometry.size());
    }
    if (auto* button = qobject_cast<TButton*>(control)) {
        QCOMPARE(button->text(), text);
    }
    if (auto* edit = qobject_cast<TEdit*>(control)) {
        QCOMPARE(edit->text(), text);
    }
    if (auto* image = qobject_cast<TImage*>(control)) {
        QVERIFY(image->Proportional());
        QVERIFY(!image->Stretch() && !image->Center() && !image->Transparent());
        QVERIFY(image->Picture() != nullptr);
        // The picture keeps the embedded record's own bytes, not a copy of them.
        const auto* jpeg = dynamic_cast<const TJPEGImage*>(image->Picture());
        QVERIFY(jpeg != nullptr);
        // Builds the record's resource path from the control's name, for example
        // ":/Unit1/Image1.Picture".
        const QResource record(QStringLiteral(":/Unit1/") + name + QStringLiteral(".Picture"));
        // The address comparison below depends on this: for a compressed resource, data() would
        // point at the packed bytes, not at the picture.
        QCOMPARE(record.compressionAlgorithm(), QResource::NoCompression);
        // The casts to void pointers make this a comparison of addresses, not of contents. The
        // picture's stream starts 15 bytes into the record and runs to its end, hence the 15 taken
        // off the size below.
        QCOMPARE(static_cast<const void*>(jpeg->Stream().data()),
                 static_cast<const void*>(record.data() + 15));
        QCOMPARE(static_cast<qint64>(jpeg->Stream().size()), record.size() - 15);
    }
    // Positions are relative to the parent, so the table's coordinates hold only while the client
    // area is the direct parent of the control.
    QCOMPARE(control->parentWidget(), form.ClientArea());
}

void MainWindowTest::emptyLabelsCoverOneSpace() {
    // An empty label is one space wide and one line high in the window font:
    // at the design resolution 3 by 13 in DejaVu Sans.
    TForm1 form(nullptr, 96);
    const QFontMetricsF metrics(form.Label1->font());
    // The width depends on the face and is measured; the height of 13 is a fixed expectation in
    // any face.
    const QSize oneSpace(qRound(metrics.horizontalAdvance(u' ')), 13);
    // Checks the expectation itself first, so that in DejaVu Sans the labels are held to the known
    // 3 by 13 and not only to a measured value.
    if (QFontInfo(form.Label1->font()).family() == u"DejaVu Sans") {
        QCOMPARE(oneSpace, QSize(3, 13));
    }
    QCOMPARE(form.Label1->size(), oneSpace);
    QCOMPARE(form.Label2->size(), oneSpace);
    QCOMPARE(form.Label3->Caption(), QString());
    // Label3 has a larger font of its own, so its one space is measured in that font and not in
    // the window font used above.
    QCOMPARE(form.Label3->width(),
             qRound(QFontMetricsF(form.Label3->font()).horizontalAdvance(u' ')));
}

// Checks the form's own settings on a shown window, since the native window handle and the frame
// margins are needed here.
void MainWindowTest::windowSettings() {
    auto form = ShownForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
    // Where the system's rectangle of the window starts, borders it keeps
    // invisible included.
    const QMargins invisible = Platform::InvisibleFrameMargins(*form->windowHandle());
    // pos() leaves out the invisible borders, so their left and top widths are subtracted to get
    // back to the designed corner at 192, 114.
    QCOMPARE(form->pos() - QPoint(invisible.left(), invisible.top()), QPoint(192, 114));
    // Without a window manager there is no frame: the outer size is the client size.
    QCOMPARE(form->frameGeometry().marginsAdded(invisible).size(), QSize(696, 480));
    QCOMPARE(form->Color(), QColor(255, 255, 0));
    // The client area reaches exactly to the outermost controls: Edit5 ends at 440 + 65 = 505 and
    // Image3 at 248 + 97 = 345. The scroll bar tests build on these two numbers.
    QCOMPARE(form->ClientArea()->size(), QSize(505, 345));
    // "MS Sans Serif" is asked for by the family that draws it, substituted or not.
    QCOMPARE(QFontInfo(form->font()).family(), form->font().family());
    // The same 13 is the divisor in the resolution rule: with a line height of 13 every edge stays
    // where it was designed.
    QCOMPARE(QFontMetrics(form->font()).height(), 13);
    const Qt::WindowFlags flags = form->windowFlags();
    // The three flags are tested one by one, because a single test against their combination would
    // already pass with one of them set.
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // With no minimum size the user can shrink the window below its content; the scrolling tests
    // rely on this when they go down to 60 by 40.
    QCOMPARE(form->minimumSize(), QSize(0, 0));
    QVERIFY(!form->ClientArea()->grab().isNull());
}

void MainWindowTest::resolutionRule_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("windowFontPixels");
    QTest::addColumn<int>("dejaVuLineHeight");

    // 11 pixels at 96 dpi become 11 x 92 / 96 = 10.54 here and 11 x 100 / 96 = 11.46 at 100 dpi.
    // Both round to 11, so the line height and with it the whole layout stay as designed.
    QTest::newRow("92 dpi: unchanged") << 92 << 11 << 13;
    QTest::newRow("96 dpi: unchanged") << 96 << 11 << 13;
    QTest::newRow("100 dpi: unchanged") << 100 << 11 << 13;
    // 120 dpi: font -14; in DejaVu Sans line height 16, so everything grows by
    // 16/13 (Edit1 to 551, 30, 71 wide; Image1 to 30, 20, 123 x 188; Button1 to
    // 482, 276, 120 x 40); the label's 19 pixels are 11 points, 14 points after
    // scaling, 23 pixels.
    QTest::newRow("120 dpi") << 120 << 14 << 16;
    // 144 dpi: font -16.5 rounds away from zero to -17, in DejaVu Sans line
    // height 20; the label's 9.5 points round to 10, then 15 points, 30 pixels.
    QTest::newRow("144 dpi") << 144 << 17 << 20;
}

// The rule, worked out here for the face this system draws the window font in:
// each edge moves to the nearest of edge x L / 13, with L the font's line
// height after the resolution step; an own font goes by points.
void MainWindowTest::resolutionRule() {
    QFETCH(int, dpi);
    QFETCH(int, windowFontPixels);
    QFETCH(int, dejaVuLineHeight);

    TForm1 form(nullptr, dpi);
    QCOMPARE(form.font().pixelSize(), windowFontPixels);
    const int lineHeight = QFontMetrics(form.font()).height();
    if (QFontInfo(form.font()).family() == u"DejaVu Sans") {
        QCOMPARE(lineHeight, dejaVuLineHeight);
    }
    // std::lround takes halves away from zero, so 9.5 points become 10.
    const auto nearest = [](double value) {
        return int(std::lround(value));
    };
    // Scales the two opposite edges and takes the size as their difference; scaling the size
    // directly can differ by a pixel. With a line height of 16, Edit1 runs from 448 x 16 / 13 =
    // 551.4, so 551, to 505 x 16 / 13 = 621.5, so 622, and is 71 wide; 57 x 16 / 13 alone would
    // give 70.
    const auto byEdges = [&](const QRect& designed) {
        // The conversion to double keeps the fraction until nearest() sees it; integer division
        // would cut it off first.
        const int left = nearest(designed.left() * double(lineHeight) / 13);
        const int top = nearest(designed.top() * double(lineHeight) / 13);
        const int right = nearest((designed.left() + designed.width()) * double(lineHeight) / 13);
        const int bottom = nearest((designed.top() + designed.height()) * double(lineHeight) / 13);
        return QRect(left, top, right - left, bottom - top);
    };
    // Only the position and width of an edit follow this rectangle. Its height comes from its font
    // and is checked separately below.
    const QRect edit1 = byEdges(QRect(448, 24, 57, 21));
    QCOMPARE(form.Edit1->pos(), edit1.topLeft());
    QCOMPARE(form.Edit1->width(), edit1.width());
    QCOMPARE(form.Image1->geometry(), byEdges(QRect(24, 16, 100, 153)));
    QCOMPARE(form.Button1->geometry(), byEdges(QRect(392, 224, 97, 33)));
    // The order of the roundings matters: pixels to whole points, points scaled and rounded, then
    // back to pixels. At 96 dpi 19 pixels are 14.25 points, so 14; a line height of 13 leaves 14,
    // and 14 x 96 / 72 = 18.67 gives 19 again.
    const int points = nearest(nearest(19 * 72.0 / dpi) * double(lineHeight) / 13);
    QCOMPARE(form.Label4->font().pixelSize(), nearest(points * dpi / 72.0));
    // An edit is its line height plus 8 high. At the design resolution that is 13 + 8 = 21, the
    // height in the control table.
    QCOMPARE(form.Edit1->height(), QFontMetrics(form.Edit1->font()).height() + 8);
    // The window itself is never scaled.
    QCOMPARE(form.DesignedFrame(), QRect(192, 114, 696, 480));
    QCOMPARE(form.size(), QSize(696, 480));
}

// Nothing in the test sets the focus: showing and activating the window alone must bring it to
// Edit1.
void MainWindowTest::firstActivationFocusesEdit1() {
    auto form = ShownForm();
    QCOMPARE(FocusName(), QStringLiteral("Edit1"));
}

void MainWindowTest::keys_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<bool>("pressesButton");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    // Tab order is Edit1 to Edit5, then Button1, and wraps both ways. In an edit the arrows stay
    // with the edit; on the button Right and Down go on to Edit1, Left and Up back to Edit5. Enter
    // presses the button only without Shift, Ctrl or Alt, and only while the button has the focus.
    // Shift+Tab is given as Key_Backtab with Shift, the form in which Qt delivers it.
    const struct {
        const char* tag;
        const char* start;
        int key;
        int modifiers;
        const char* focusAfter;
        // Whether the key must run the calculation, which shows as a mean in Edit5.
        bool presses;
    } rows[] = {
        {"Tab Edit1", "Edit1", Qt::Key_Tab, none, "Edit2", false},
        {"Tab Edit4", "Edit4", Qt::Key_Tab, none, "Edit5", false},
        {"Tab Edit5", "Edit5", Qt::Key_Tab, none, "Button1", false},
        {"Tab wraps", "Button1", Qt::Key_Tab, none, "Edit1", false},
        {"Shift+Tab wraps", "Edit1", Qt::Key_Backtab, shift, "Button1", false},
        {"Shift+Tab Edit3", "Edit3", Qt::Key_Backtab, shift, "Edit2", false},
        {"Ctrl+Tab", "Edit2", Qt::Key_Tab, ctrl, "Edit2", false},
        {"Ctrl+Tab on button", "Button1", Qt::Key_Tab, ctrl, "Button1", false},
        {"Right in edit", "Edit1", Qt::Key_Right, none, "Edit1", false},
        {"Down in edit", "Edit2", Qt::Key_Down, none, "Edit2", false},
        {"Right on button", "Button1", Qt::Key_Right, none, "Edit1", false},
        {"Down on button", "Button1", Qt::Key_Down, none, "Edit1", false},
        {"Left on button", "Button1", Qt::Key_Left, none, "Edit5", false},
        {"Up on button", "Button1", Qt::Key_Up, none, "Edit5", false},
        {"Enter on button", "Button1", Qt::Key_Return, none, "Button1", true},
        {"Keypad Enter on button", "Button1", Qt::Key_Enter, Qt::KeypadModifier, "Button1", true},
        {"Space on button", "Button1", Qt::Key_Space, none, "Button1", true},
        {"Shift+Enter on button", "Button1", Qt::Key_Return, shift, "Button1", false},
        {"Ctrl+Enter on button", "Button1", Qt::Key_Return, ctrl, "Button1", false},
        {"Alt+Enter on button", "Button1", Qt::Key_Return, alt, "Button1", false},
        {"Esc on button", "Button1", Qt::Key_Escape, none, "Button1", false},
        {"Enter in Edit1", "Edit1", Qt::Key_Return, none, "Edit1", false},
        {"Enter in Edit5", "Edit5", Qt::Key_Return, none, "Edit5", false},
        {"Esc in Edit3", "Edit3", Qt::Key_Escape, none, "Edit3", false},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.tag) << QString::fromLatin1(row.start) << row.key << row.modifiers
                               << QString::fromLatin1(row.focusAfter) << row.presses;
    }
}

// Puts the focus on the start control, sends one key and then checks three things: where the focus
// went, whether the button was pressed, and whether an edit reached by the key has its text
// selected.
void MainWindowTest::keys() {
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focusAfter);
    QFETCH(bool, pressesButton);

    auto form = ShownForm();
    // The four numbers average to (1 + 2 + 3 + 4) / 4 = 2.5. Edit5 stays empty, so any text in it
    // afterwards shows that the button was pressed.
    form->Edit1->setText(QStringLiteral("1"));
    form->Edit2->setText(QStringLiteral("2"));
    form->Edit3->setText(QStringLiteral("3"));
    form->Edit4->setText(QStringLiteral("4"));
    Control(*form, start)->setFocus(Qt::OtherFocusReason);
    // Confirms the starting point: without it, a control that refused the focus could make a row
    // pass or fail for the wrong reason.
    QCOMPARE(FocusName(), start);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(FocusName(), focusAfter);
    QCOMPARE(form->Edit5->text(), pressesButton ? QStringLiteral("2.5") : QString());
    // Rows where the focus stays put are left out, as nothing arrived by keyboard there. For Edit5
    // without a press both sides are empty strings.
    if (auto* edit = qobject_cast<TEdit*>(QApplication::focusWidget());
        edit != nullptr && focusAfter != start) {
        // Arriving by the keyboard selects the whole text.
        QCOMPARE(edit->selectedText(), edit->text());
    }
}

// Caret positions count the gaps between characters: in "1234", position 2 lies between 2 and 3.
// Up acts as one step left and Down as one step right, stopping at 0 and 4. Shift selects the
// character passed over, so Shift+Up from 2 selects "2" and Shift+Down selects "3".
void MainWindowTest::upAndDownMoveTheCaret_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<QString>("selectedAfter");

    const int none = Qt::NoModifier;
    QTest::newRow("Up") << 2 << int(Qt::Key_Up) << none << 1 << QString();
    QTest::newRow("Down") << 2 << int(Qt::Key_Down) << none << 3 << QString();
    QTest::newRow("Up at the start") << 0 << int(Qt::Key_Up) << none << 0 << QString();
    QTest::newRow("Down at the end") << 4 << int(Qt::Key_Down) << none << 4 << QString();
    QTest::newRow("Shift+Up") << 2 << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 1 << "2";
    QTest::newRow("Shift+Down") << 2 << int(Qt::Key_Down) << int(Qt::ShiftModifier) << 3 << "3";
    // Ctrl does not lengthen the step: the caret goes from 3 to 2, not to the start of the text.
    QTest::newRow("Ctrl+Up") << 3 << int(Qt::Key_Up) << int(Qt::ControlModifier) << 2 << QString();
    QTest::newRow("keypad Down") << 1 << int(Qt::Key_Down) << int(Qt::KeypadModifier) << 2
                                 << QString();
}

void MainWindowTest::upAndDownMoveTheCaret() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, caretAfter);
    QFETCH(QString, selectedAfter);

    auto form = ShownForm();
    form->Edit2->setFocus(Qt::OtherFocusReason);
    form->Edit2->setText(QStringLiteral("1234"));
    // The caret is placed after the text is set, because a position has meaning only within the
    // text that is there.
    form->Edit2->setCursorPosition(start);
    QTest::keyClick(form->Edit2, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form->Edit2->cursorPosition(), caretAfter);
    QCOMPARE(form->Edit2->selectedText(), selectedAfter);
    // The arrows may move the caret and the selection but must leave the text alone.
    QCOMPARE(form->Edit2->text(), QStringLiteral("1234"));
}

void MainWindowTest::keysNeverScrollTheWindow_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");

    struct NamedKey {
        const char* name;
        Qt::Key key;
        // True for the arrow keys, which are tried only in the edits.
        bool editsOnly;
    };
    const NamedKey keys[] = {
        {"Page Up", Qt::Key_PageUp, false}, {"Page Down", Qt::Key_PageDown, false},
        {"Home", Qt::Key_Home, false},      {"End", Qt::Key_End, false},
        {"Up", Qt::Key_Up, true},           {"Down", Qt::Key_Down, true},
        {"Left", Qt::Key_Left, true},       {"Right", Qt::Key_Right, true}};
    // On the button the arrows move the focus, which may scroll.
    for (const QString& control : {u"Edit3"_qs, u"Edit5"_qs, u"Button1"_qs}) {
        // Each edit gets all eight keys and the button the four paging keys, which makes 8 + 8 + 4
        // = 20 rows. The tag joins key and control, for example "Home on Edit3".
        for (const NamedKey& key : keys) {
            if (!key.editsOnly || control.startsWith(u"Edit")) {
                QTest::addRow("%s on %s", key.name, qPrintable(control)) << control << int(key.key);
            }
        }
    }
}

// Focusing the control scrolls it into view; from there the key, plain and with Shift, must leave
// both bars and the focus where they are.
void MainWindowTest::keysNeverScrollTheWindow() {
    QFETCH(QString, control);
    QFETCH(int, key);

    // Small enough for both scroll bars, with room to scroll each way from where
    // the focus leaves them.
    auto form = ShownForm();
    form->resize(300, 90);
    // Lets the pending layout run, so that the bars have their new ranges before the focus change
    // scrolls to the control.
    QApplication::processEvents();
    QWidget* focus = Control(*form, control);
    focus->setFocus(Qt::OtherFocusReason);
    QScrollBar* horizontal = form->Scroller()->horizontalScrollBar();
    QScrollBar* vertical = form->Scroller()->verticalScrollBar();
    // Without room to scroll, a key could not move the bars and the test would prove nothing. The
    // vertical bar needs room both ways. The horizontal one is asked only for room to the left,
    // because the edits end at 505, the right end of the content.
    QVERIFY(vertical->value() > vertical->minimum() && vertical->value() < vertical->maximum());
    QVERIFY(horizontal->value() > horizontal->minimum());
    const QPoint before(horizontal->value(), vertical->value());

    // The second press starts from where the first one left the window, yet both are compared with
    // the same starting position, so a shift by either one is caught.
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        QCOMPARE(FocusName(), control);
        QCOMPARE(QPoint(horizontal->value(), vertical->value()), before);
    }
}

void MainWindowTest::focusReturnsOnReactivation() {
    auto form = ShownForm();
    form->Edit3->setFocus(Qt::TabFocusReason);
    form->Edit3->setText(QStringLiteral("1234"));
    // Start 1 and length 2 in "1234" select "23", a part of the text, so that a later selection of
    // the whole text would be noticed.
    form->Edit3->setSelection(1, 2);
    QWidget other;
    other.show();
    other.activateWindow();
    // The window system handles activation on its own time; grabbing the picture before the change
    // is complete could still show the active look.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // While the window is inactive the selection is kept but not shown.
    const QImage inactive = form->Edit3->grab().toImage();
    // Looks at every pixel of the edit, since a single one in the highlight colour 0, 0, 128 means
    // that the selection is still drawn.
    for (int y = 0; y < inactive.height(); ++y) {
        for (int x = 0; x < inactive.width(); ++x) {
            QVERIFY(inactive.pixelColor(x, y) != QColor(0, 0, 128));
        }
    }
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(FocusName(), QStringLiteral("Edit3"));
    // Coming back to the window differs from arriving by Tab: the old selection must return, not
    // one of the whole text.
    QCOMPARE(form->Edit3->selectedText(), QStringLiteral("23"));
}

// A click must both run the calculation and leave the focus on the button, so that Enter can
// repeat it without another click.
void MainWindowTest::mousePressOnButtonKeepsFocusForEnter() {
    auto form = ShownForm();
    form->Edit1->setText(QStringLiteral("1"));
    form->Edit2->setText(QStringLiteral("1"));
    form->Edit3->setText(QStringLiteral("1"));
    form->Edit4->setText(QStringLiteral("5"));
    // (1 + 1 + 1 + 5) / 4 = 2. With 9 in Edit4 the second press gives 12 / 4 = 3, so the changed
    // result shows that Enter really calculated again.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(FocusName(), QStringLiteral("Button1"));
    QCOMPARE(form->Edit5->text(), QStringLiteral("2"));
    form->Edit4->setText(QStringLiteral("9"));
    QTest::keyClick(form->Button1, Qt::Key_Return);
    QCOMPARE(form->Edit5->text(), QStringLiteral("3"));
    // Presses on labels and pictures leave the focus where it is.
    QTest::mouseClick(form->Label4, Qt::LeftButton);
    QTest::mouseClick(form->Image2, Qt::LeftButton);
    QCOMPARE(FocusName(), QStringLiteral("Button1"));
}

// The limits follow from the content of 505 by 345: a bar appears as soon as the client size is
// one pixel below it, at 504 or 344. At 510 by 300 only the height is too small at first, but the
// 5 spare pixels of width are fewer than the vertical bar takes.
void MainWindowTest::scrollBarsFollowClientSize_data() {
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");

    QTest::newRow("designed size") << QSize(696, 480) << false << false;
    QTest::newRow("exact fit") << QSize(505, 345) << false << false;
    QTest::newRow("one pixel narrow") << QSize(504, 400) << true << false;
    QTest::newRow("one pixel low") << QSize(600, 344) << false << true;
    QTest::newRow("both") << QSize(300, 200) << true << true;
    // The vertical bar takes room, which then makes the width too small as well.
    QTest::newRow("vertical forces horizontal") << QSize(510, 300) << true << true;
}

void MainWindowTest::scrollBarsFollowClientSize() {
    QFETCH(QSize, clientSize);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);

    auto form = ShownForm();
    form->resize(clientSize);
    // The bars are shown or hidden during layout, which runs with the pending events, so their
    // state is read only after this call.
    QApplication::processEvents();
    QCOMPARE(form->Scroller()->horizontalScrollBar()->isVisible(), horizontal);
    QCOMPARE(form->Scroller()->verticalScrollBar()->isVisible(), vertical);
    // Back to the designed size removes them.
    form->resize(696, 480);
    QApplication::processEvents();
    QVERIFY(!form->Scroller()->horizontalScrollBar()->isVisible());
    QVERIFY(!form->Scroller()->verticalScrollBar()->isVisible());
}

// Follows one window through several focus changes, each starting from the scroll position the one
// before left behind. The order of the steps therefore matters.
void MainWindowTest::scrollStepsAndEnsureVisible() {
    auto form = ShownForm();
    form->resize(300, 120);
    QApplication::processEvents();
    QScrollBar* horizontal = form->Scroller()->horizontalScrollBar();
    QScrollBar* vertical = form->Scroller()->verticalScrollBar();
    QCOMPARE(horizontal->singleStep(), 8);
    QCOMPARE(vertical->singleStep(), 8);
    // A page is what the user sees at once, so it follows the viewport, which is smaller than the
    // window by the bar's thickness.
    QCOMPARE(horizontal->pageStep(), form->Scroller()->viewport()->width());
    // With tracking off, dragging the slider moves the content only when the slider is let go.
    QVERIFY(!horizontal->hasTracking());

    // Edit1 (448..505 by 24..45) is off to the right: the least scroll shows it whole.
    form->Button1->setFocus(Qt::OtherFocusReason);
    // Tab from the last control wraps to Edit1, which brings the focus there by the keyboard and
    // triggers the scroll.
    QTest::keyClick(form->Button1, Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("Edit1"));
    const int viewportWidth = form->Scroller()->viewport()->width();
    // The least scroll puts Edit1's right edge, 448 + 57 = 505, on the right edge of the view.
    // With a viewport 280 wide, for example, that is 505 - 280 = 225. The width is measured
    // because the bar's thickness depends on the style.
    QCOMPARE(horizontal->value(), 505 - viewportWidth);
    const QRect visible(QPoint(horizontal->value(), vertical->value()),
                        form->Scroller()->viewport()->size());
    QVERIFY(visible.contains(form->Edit1->geometry()));

    // Button1 (224..257) is below the visible rows: scrolled down just enough.
    QTest::keyClick(form->Edit1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), QStringLiteral("Button1"));
    const int viewportHeight = form->Scroller()->viewport()->height();
    // Button1's bottom edge, 224 + 33 = 257, lands on the bottom edge of the view.
    QCOMPARE(vertical->value(), 257 - viewportHeight);
    // Button1 spans 392 to 489 and already lies inside a view that ends at 505, so the horizontal
    // position must not change.
    QCOMPARE(horizontal->value(), 505 - viewportWidth);

    // A control larger than the visible area is aligned at its left and top edges.
    form->resize(60, 40);
    QApplication::processEvents();
    // The button already has the focus and would not be scrolled to again, so the focus goes to
    // Edit1 and back.
    QTest::keyClick(form->Button1, Qt::Key_Tab);
    QTest::keyClick(form->Edit1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), QStringLiteral("Button1"));
    // The button is 97 by 33, more than the view now holds, so its corner at 392, 224 decides the
    // position instead of its far edges.
    QCOMPARE(horizontal->value(), 392);
    QCOMPARE(vertical->value(), 224);

    // One arrow step moves the content by 8 pixels.
    const int before = vertical->value();
    vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(vertical->value(), before - 8);
    // The content moves against the scroll value: going from 224 to 216 puts the client area at y
    // = -216.
    QCOMPARE(form->ClientArea()->pos().y(), -(before - 8));
}

void MainWindowTest::picturePressNamesPicture_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("name");
    QTest::newRow("Image1") << "Image1"
                            << "portret";
    QTest::newRow("Image2") << "Image2"
                            << "kristall";
    QTest::newRow("Image3") << "Image3"
                            << "computer";
    QTest::newRow("Image4") << "Image4"
                            << "pingvin";
}

// Presses with the right button, while the tests below use the left and the middle one: the naming
// does not depend on which button it is.
void MainWindowTest::picturePressNamesPicture() {
    QFETCH(QString, box);
    QFETCH(QString, name);
    auto form = ShownForm();
    QWidget* image = Control(*form, box);
    // The uncovered rows at the bottom of the box count as the box.
    QTest::mousePress(image, Qt::RightButton, {}, QPoint(0, image->height() - 1));
    QTest::mouseRelease(image, Qt::RightButton, {}, QPoint(0, image->height() - 1));
    QCOMPARE(form->Label3->Caption(), name);
    // The label grows to the right only; its corner stays at the designed place whatever the name.
    QCOMPARE(form->Label3->pos(), QPoint(168, 216));
    QCOMPARE(form->Label3->size(),
             QSize(qRound(QFontMetricsF(form->Label3->font()).horizontalAdvance(name)),
                   QFontMetrics(form->Label3->font()).height()));
    // The press must not take the focus from Edit1, where the first activation put it.
    QCOMPARE(FocusName(), QStringLiteral("Edit1"));
}

void MainWindowTest::label3ShrinksWithoutRemains() {
    auto form = ShownForm();
    // "computer" is the widest name in this face (it is "kristall" in the classic one).
    QTest::mouseClick(form->Image3, Qt::LeftButton);
    QCOMPARE(form->Label3->Caption(), QStringLiteral("computer"));
    // Paints the longer name before it is replaced. Without this there would be no old pixels that
    // could remain.
    QApplication::processEvents();
    const QRect longer = form->Label3->geometry();
    QTest::mouseClick(form->Image1, Qt::LeftButton);
    QCOMPARE(form->Label3->Caption(), QStringLiteral("portret"));
    QCOMPARE(form->Label3->pos(), longer.topLeft());
    QVERIFY(form->Label3->width() < longer.width());
    QApplication::processEvents();
    const QImage shot = form->ClientArea()->grab().toImage();
    for (int y = longer.top(); y <= longer.bottom(); ++y) {
        // Covers the columns the longer name used and the shorter one does not. QRect::right() is
        // the last column inside the rectangle, hence the + 1 at the start and the <= at the end.
        for (int x = form->Label3->geometry().right() + 1; x <= longer.right(); ++x) {
            // This is the form's own yellow, so any letter pixel left over fails.
            QCOMPARE(shot.pixelColor(x, y), QColor(255, 255, 0));
        }
    }
}

namespace {
// Counts the paint events of the object it is installed on, without changing how they are handled.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // False passes the event on, so the watched label still paints as usual.
        return false;
    }
};
} // namespace

void MainWindowTest::sameNameTwiceDoesNotRepaint() {
    auto form = ShownForm();
    QTest::mouseClick(form->Image4, Qt::LeftButton);
    QCOMPARE(form->Label3->Caption(), QStringLiteral("pingvin"));
    // Delivers the paint caused by the first press before counting starts; otherwise it would be
    // counted as a repaint by the second.
    QApplication::processEvents();
    PaintCounter counter;
    // The counter is declared after the form and so goes first; Qt drops a destroyed filter object
    // from the label by itself.
    form->Label3->installEventFilter(&counter);
    const QRect before = form->Label3->geometry();
    QTest::mouseClick(form->Image4, Qt::MiddleButton);
    // Repaints are requested through the event queue, so a count of 0 means something only after
    // the queue has been worked off.
    QApplication::processEvents();
    QCOMPARE(counter.paints, 0);
    QCOMPARE(form->Label3->geometry(), before);
}

// The test class is declared in this .cpp, so its generated meta-object code has to be included
// here as well, after the class.
MEAN_FRAME_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
