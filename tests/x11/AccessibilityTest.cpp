/*
 * Queries Qt's accessibility interfaces for the role, name, state and actions that labels, edits,
 * a button and the main window present to assistive tools. Table-driven cases fix how a caption
 * becomes a label's name and how an edit takes its name from a label on its left. The main window
 * is then checked for the same results on its own controls. The look and the accessibility support
 * are installed once, before the first test, and shared by the whole run.
 */
#include "toolkit/accessibility/Accessibility.h"
#include "main_window/TForm1.h"
#include "toolkit/controls/TButton.h"
#include "toolkit/controls/TEdit.h"
#include "toolkit/controls/TLabel.h"
#include "toolkit/look/ClassicLook.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <memory>

namespace {

// Qt creates the interface on the first request and keeps it in its own cache, so callers must not
// delete the pointer or use it after the widget is gone.
QAccessibleInterface* Interface(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

} // namespace

Q_DECLARE_METATYPE(QList<QRect>)

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void labelReadsAsItsCaption_data();
    void labelReadsAsItsCaption();
    void labelFollowsNewCaption();
    void editNamedByCaptionBeside_data();
    void editNamedByCaptionBeside();
    void mainWindowControls();
    void pressActionClicksOnceAsSpaceDoes();
};

// Qt Test runs this before the other slots, so the accessibility support is in place before the
// first widget is created and queried.
void AccessibilityTest::initTestCase() {
    ClassicLook::Apply(*qApp);
    Accessibility::InstallAccessibility();
}

// The expected name is the caption as displayed: a single ampersand marks a shortcut and
// disappears, a doubled one leaves one, and one at the very end is dropped. Blanks stay as they
// are.
void AccessibilityTest::labelReadsAsItsCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");

    QTest::newRow("letter") << "a"
                            << "a";
    QTest::newRow("leading blank kept") << " Середнє арифм."
                                        << " Середнє арифм.";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("mnemonic marker") << "&Open"
                                     << "Open";
    QTest::newRow("doubled ampersand") << "Salt && pepper"
                                       << "Salt & pepper";
    QTest::newRow("trailing ampersand") << "x&"
                                        << "x";
}

void AccessibilityTest::labelReadsAsItsCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QWidget surface;
    auto* label = new TLabel(&surface);
    label->SetCaption(caption);
    QAccessibleInterface* face = Interface(label);
    QVERIFY(face != nullptr);
    QCOMPARE(face->role(), QAccessible::StaticText);
    QCOMPARE(face->text(QAccessible::Name), name);
    // A caption is text to read, not a stop for the keyboard focus.
    QVERIFY(!face->state().focusable);
}

void AccessibilityTest::labelFollowsNewCaption() {
    QWidget surface;
    auto* label = new TLabel(&surface);
    // Fetched once, before any caption is set, so both comparisons below require the same
    // interface to give the current caption rather than one remembered from its creation.
    QAccessibleInterface* face = Interface(label);
    QVERIFY(face != nullptr);
    label->SetCaption(QStringLiteral("pingvin"));
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("pingvin"));
    label->SetCaption(QStringLiteral("portret"));
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("portret"));
}

void AccessibilityTest::editNamedByCaptionBeside_data() {
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QString>("name");

    // The box covers pixel rows 24 to 44 and starts at column 448. The cases place captions around
    // those limits, in the same parent's coordinates.
    const QRect box(448, 24, 57, 21);
    QTest::newRow("caption on the same row")
        << QStringList{"a"} << QList<QRect>{{408, 24, 10, 24}} << box << "a";
    // The right edges decide: "far" ends at 100 + 40 = 140 and "near" at 340, so "near" is closer
    // to 448.
    QTest::newRow("nearest of two on the left")
        << QStringList{"far", "near"} << QList<QRect>{{100, 24, 40, 24}, {300, 24, 40, 24}} << box
        << "near";
    QTest::newRow("caption on the right is not beside")
        << QStringList{"right"} << QList<QRect>{{520, 24, 40, 24}} << box << "";
    // Rows 0 to 23 end just before the box's first row, 24.
    QTest::newRow("caption above does not overlap")
        << QStringList{"above"} << QList<QRect>{{408, 0, 10, 24}} << box << "";
    // The caption's first row, 44, is the box's last.
    QTest::newRow("one shared pixel row overlaps")
        << QStringList{"edge"} << QList<QRect>{{408, 44, 10, 24}} << box << "edge";
    // 438 + 10 = 448, so the caption ends exactly where the box begins, and a gap of zero still
    // counts as beside.
    QTest::newRow("caption touching the box")
        << QStringList{"touch"} << QList<QRect>{{438, 24, 10, 24}} << box << "touch";
    // 440 + 10 = 450 lies two pixels past the box's left edge, so the caption no longer counts as
    // being on its left.
    QTest::newRow("caption reaching into the box")
        << QStringList{"into"} << QList<QRect>{{440, 24, 10, 24}} << box << "";
    // "above" ends at column 440, nearer than "row" at 340, but its rows 0 to 22 miss the box.
    QTest::newRow("overlapping row wins over a nearer one above")
        << QStringList{"row", "above"} << QList<QRect>{{300, 30, 40, 24}, {420, 0, 20, 23}} << box
        << "row";
    // Rows 184 to 203 meet the box's rows 176 to 196 without being aligned with them. Unlike a
    // label's own name, the name given to an edit loses its outer blanks.
    QTest::newRow("blanks trimmed")
        << QStringList{" Середнє арифм. "} << QList<QRect>{{264, 184, 132, 20}}
        << QRect(440, 176, 65, 21) << "Середнє арифм.";
    QTest::newRow("no caption at all") << QStringList{} << QList<QRect>{} << box << "";
}

void AccessibilityTest::editNamedByCaptionBeside() {
    QFETCH(QStringList, captions);
    QFETCH(QList<QRect>, areas);
    QFETCH(QRect, box);
    QFETCH(QString, name);
    QWidget client;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        auto* label = new TLabel(&client);
        label->SetCaption(captions[i]);
        label->setGeometry(areas[i]);
    }
    auto* edit = new TEdit(&client);
    edit->setGeometry(box);
    // Names are worked out from the positions at the time of the call, so every label and the edit
    // must have their geometry first.
    Accessibility::NameEditsByCaptions(&client);
    QCOMPARE(edit->accessibleName(), name);
    // The name has to reach the interface as well as the widget's property; where no caption
    // qualifies, both must be empty.
    QCOMPARE(Interface(edit)->text(QAccessible::Name), name);
}

// The real window, built from its stored description: what a screen reader finds.
void AccessibilityTest::mainWindowControls() {
    // The test never calls NameEditsByCaptions itself, so the edits must already have their names
    // when the constructor returns.
    const auto form = std::make_unique<TForm1>(nullptr, 96);
    QCOMPARE(Interface(form.get())->role(), QAccessible::Window);
    QCOMPARE(Interface(form.get())->text(QAccessible::Name), QStringLiteral("Form1"));
    const std::pair<TEdit*, QString> boxes[] = {
        {form->Edit1, "a"},
        {form->Edit2, "b"},
        {form->Edit3, "c"},
        {form->Edit4, "d"},
        {form->Edit5, "Середнє арифм."},
    };
    for (const auto& [edit, caption] : boxes) {
        QAccessibleInterface* face = Interface(edit);
        QCOMPARE(face->role(), QAccessible::EditableText);
        QCOMPARE(face->text(QAccessible::Name), caption);
    }
    // The label keeps the leading blank that the name of Edit5 drops.
    QCOMPARE(Interface(form->Label8)->text(QAccessible::Name), QStringLiteral(" Середнє арифм."));
    QCOMPARE(Interface(form->Label4)->role(), QAccessible::StaticText);
    QAccessibleInterface* button = Interface(form->Button1);
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Обчислення"));
    QVERIFY(button->actionInterface() != nullptr);
    QVERIFY(button->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

void AccessibilityTest::pressActionClicksOnceAsSpaceDoes() {
    QWidget window;
    window.resize(200, 100);
    auto* button = new TButton(&window);
    button->setText(QStringLiteral("Обчислення"));
    button->setGeometry(10, 10, 97, 33);
    int clicks = 0;
    button->OnClick = [&clicks](QObject*) {
        ++clicks;
    };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->setFocus();

    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicks, 1);

    Interface(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // One click came from the space key, so the action must bring the count to 2. The count is
    // polled because the action may deliver its click later, from the event loop.
    QTRY_COMPARE(clicks, 2);
    // A delayed second click would show up here.
    QTest::qWait(300);
    QCOMPARE(clicks, 2);
    // The press must also have been released, not left holding the button down.
    QVERIFY(!button->isDown());
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
