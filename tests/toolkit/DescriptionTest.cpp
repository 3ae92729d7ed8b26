// Reading stored window descriptions: the grammar, and the strictness of the
// reader about what the components have.
#include "toolkit/controls/TButton.h"
#include "toolkit/controls/TEdit.h"
#include "toolkit/controls/TForm.h"
#include "toolkit/controls/TImage.h"
#include "toolkit/controls/TLabel.h"
#include "toolkit/description/DfmParser.h"
#include "toolkit/description/EParserError.h"
#include "toolkit/description/FormReader.h"
#include "toolkit/look/ClassicLook.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

namespace {

// Parses and reads in one step and turns the result into text: ok, or the message of the parser's
// or reader's EParserError. Another exception passes through and fails the test. The form is new
// for each call, so rows do not share components.
QString Outcome(const QString& description) {
    try {
        TForm form;
        // Published before reading, since the reader looks up the names of handlers on the form.
        // It is a TNotifyEvent, which OnClick takes and OnMouseDown does not.
        form.PublishMethod(QStringLiteral("Clicked"), TNotifyEvent([](QObject*) {}));
        FormReader reader(
            form, [](const QString&) { return QByteArray(); }, 96);
        reader.Read(DfmParser::Parse(description));
        return QStringLiteral("ok");
    } catch (const EParserError& error) {
        return QString::fromStdU16String(error.Message());
    }
}

// A form with a field for its button, as a form's own code declares it.
class FormWithButton : public TForm {
public:
    // Null until a description is read; reading sets it to the component named Go if that is a
    // TButton.
    MEAN_PUBLISHED(TButton, Go);
};

QString WithControl(const QString& body) {
    return QStringLiteral("object F: TForm1\n  Caption = 'x'\n") + body + QStringLiteral("end\n");
}

// Each object on its own line, inside the one before it.
QString Nested(int depth) {
    // As many ends as objects, so the text is well formed at any depth and only the depth can be
    // refused. Line n opens the object at depth n.
    return QStringLiteral("object A: B\n").repeated(depth) +
           QStringLiteral("end\n").repeated(depth);
}

} // namespace

// The grammar tests call the parser alone; the reader tests pass its tree on to a FormReader and
// look at the form or at the error's message. Forms are made per test, but font substitutions
// belong to the whole process and stay in force for the tests that follow.
class DescriptionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void parsesEveryKindOfValue();
    void grammarErrors_data();
    void grammarErrors();
    void nestingUpToTheLimit();
    void readerRefusesWhatComponentsLack_data();
    void readerRefusesWhatComponentsLack();
    void readerRefusesUnusableDesignMetrics_data();
    void readerRefusesUnusableDesignMetrics();
    void readerBuildsControlsInOrder();
    void readerSetsPublishedFields_data();
    void readerSetsPublishedFields();
    void readerSetsPictureBoxOptions_data();
    void readerSetsPictureBoxOptions();
    void labelMeasuresAmpersandsAsMnemonics_data();
    void labelMeasuresAmpersandsAsMnemonics();
    void readerAsksForTheInstalledFamily_data();
    void readerAsksForTheInstalledFamily();
};

// The window font as the program has it: without the substitution each system
// falls back its own way for "MS Sans Serif" (fontconfig to DejaVu Sans, whose
// line height is the design's 13 px; Windows to its raster face of that name).
void DescriptionTest::initTestCase() {
    QFont::insertSubstitutions(QString::fromLatin1(ClassicLook::kWindowFaceName),
                               ClassicLook::WindowFaceStandIns());
}

void DescriptionTest::parsesEveryKindOfValue() {
    const DfmObject root = DfmParser::Parse(u"object Form1: TForm1\n"
                                            u"  Left = -12\n"
                                            u"  Caption = 'it''s \u0444'\n"
                                            u"  Color = clYellow\n"
                                            u"  Font.Style = [fsBold, fsItalic]\n"
                                            u"  Empty = []\n"
                                            u"  object Image1: TImage\n"
                                            u"    Picture.Data = {Image1.Picture}\n"
                                            u"  end\n"
                                            u"end\n");
    QCOMPARE(root.name, QStringLiteral("Form1"));
    QCOMPARE(root.className, QStringLiteral("TForm1"));
    QCOMPARE(root.properties.size(), std::size_t(5));
    QCOMPARE(root.properties[0].value.integer, -12);
    // Two apostrophes inside a string stand for one, and letters outside ASCII come through
    // unchanged.
    QCOMPARE(root.properties[1].value.text, QString::fromUtf16(u"it's \u0444"));
    // The parser keeps clYellow as a name; whether there is such a colour is for the reader to
    // decide, as the row for clMauve shows.
    QCOMPARE(root.properties[2].value.kind, DfmValue::Kind::Identifier);
    // The outer parentheses keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(root.properties[3].value.set, (QStringList{"fsBold", "fsItalic"}));
    QVERIFY(root.properties[4].value.set.isEmpty());
    QCOMPARE(root.children.size(), std::size_t(1));
    QCOMPARE(root.children[0].properties[0].name, QStringLiteral("Picture.Data"));
    // Braces give the name of an attachment, which the parser stores as text without fetching
    // anything.
    QCOMPARE(root.children[0].properties[0].value.kind, DfmValue::Kind::Attachment);
    QCOMPARE(root.children[0].properties[0].value.text, QStringLiteral("Image1.Picture"));
    QCOMPARE(root.children[0].line, 7);
}

void DescriptionTest::grammarErrors_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("no end") << "object A: B\n  Left = 1\n"
                            << "Window description, line 3: name expected";
    QTest::newRow("text after end") << "object A: B\nend\nend\n"
                                    << "Window description, line 3: text after the end of the "
                                       "description";
    QTest::newRow("unterminated string") << "object A: B\n  Caption = 'abc\nend\n"
                                         << "Window description, line 2: unterminated string";
    QTest::newRow("lone minus") << "object A: B\n  Left = -\nend\n"
                                << "Window description, line 2: integer expected";
    QTest::newRow("missing equals") << "object A: B\n  Left 1\nend\n"
                                    << "Window description, line 2: '=' expected";
    QTest::newRow("missing colon") << "object A B\nend\n"
                                   << "Window description, line 1: ':' expected";
    QTest::newRow("unclosed set") << "object A: B\n  S = [a b]\nend\n"
                                  << "Window description, line 2: ',' expected";
    QTest::newRow("tab is not a blank") << "object A: B\n\tLeft = 1\nend\n"
                                        << "Window description, line 2: name expected";
    QTest::newRow("empty") << ""
                           << "Window description, line 1: name expected";
    QTest::newRow("nested 65 deep") << Nested(65)
                                    << "Window description, line 65: objects nested more than "
                                       "64 deep";
    QTest::newRow("nested 100000 deep")
        << Nested(100000) << "Window description, line 65: objects nested more than 64 deep";
}

void DescriptionTest::nestingUpToTheLimit() {
    DfmObject object = DfmParser::Parse(Nested(64));
    // The root counts as depth 1. Each object but the innermost has one child, so 63 steps down
    // the first children reach 64.
    int depth = 1;
    for (; !object.children.empty(); ++depth) {
        // The child is moved out to a variable first: assigning it straight to object could
        // destroy the list that holds it while it is being moved.
        DfmObject child = std::move(object.children.front());
        object = std::move(child);
    }
    QCOMPARE(depth, 64);
}

void DescriptionTest::grammarErrors() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        DfmParser::Parse(text);
        QFAIL("parsed");
    } catch (const EParserError& error) {
        QCOMPARE(QString::fromStdU16String(error.Message()), message);
    }
}

void DescriptionTest::readerRefusesWhatComponentsLack_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("outcome");
    // Shows that the text built by WithControl reads without error, so the other rows fail for the
    // fault they name.
    QTest::newRow("valid") << "  object B: TButton\n    OnClick = Clicked\n  end\n"
                           << "ok";
    QTest::newRow("unknown class") << "  object B: TCheckBox\n  end\n"
                                   << "Window description, line 3: class TCheckBox not found";
    QTest::newRow("unknown property") << "  object L: TLabel\n    Wrap = True\n  end\n"
                                      << "Window description, line 4: Wrap is not a property of L";
    QTest::newRow("property of another kind")
        << "  object E: TEdit\n    Caption = 'x'\n  end\n"
        << "Window description, line 4: Caption is not a property of E";
    // This row and the next two tell apart a method the form lacks, an event the control lacks,
    // and a method whose kind does not fit the event.
    QTest::newRow("unknown method")
        << "  object B: TButton\n    OnClick = Pressed\n  end\n"
        << "Window description, line 4: OnClick names a method the form does not have";
    QTest::newRow("event the kind lacks")
        << "  object L: TLabel\n    OnClick = Clicked\n  end\n"
        << "Window description, line 4: OnClick is not a property of L";
    QTest::newRow("handler of another kind")
        << "  object I: TImage\n    OnMouseDown = Clicked\n  end\n"
        << "Window description, line 4: OnMouseDown cannot be bound to Clicked";
    QTest::newRow("unknown form property")
        << "  Wrap = True\n"
        << "Window description, line 3: Wrap is not a property of the form";
    QTest::newRow("picture without binary data")
        << "  object I: TImage\n    Picture.Data = 'x'\n  end\n"
        << "Window description, line 4: Picture.Data needs binary data";
    QTest::newRow("wrong value kind") << "  object B: TButton\n    Left = 'ten'\n  end\n"
                                      << "Window description, line 4: Left needs a whole number";
    // Names are unique in the form whatever the class; the second use is the one reported.
    QTest::newRow("named twice") << "  object B: TButton\n  end\n  object B: TEdit\n  end\n"
                                 << "Window description, line 5: B is named twice";
    // A control takes its parent's font unless ParentFont is False, so a font of its own
    // contradicts the default. The message concerns two properties and carries the line of the
    // object, 3, not that of Font.Height, 4.
    QTest::newRow("own font without ParentFont")
        << "  object L: TLabel\n    Font.Height = -19\n  end\n"
        << "Window description, line 3: L has ParentFont and Font disagreeing";
    // A negative height means the height of the characters, so -19 is accepted where 19 is
    // refused.
    QTest::newRow("positive font height")
        << "  object L: TLabel\n    Font.Height = 19\n    ParentFont = False\n  end\n"
        << "Window description, line 4: Font.Height needs a character height (negative)";
    QTest::newRow("unknown colour") << "  Color = clMauve\n"
                                    << "Window description, line 3: Color names an unknown colour";
    QTest::newRow("unknown font style")
        << "  object L: TLabel\n    Font.Style = [fsBold, fsShadow]\n    ParentFont = False\n"
           "  end\n"
        << "Window description, line 4: Font.Style names an unknown style fsShadow";
    QTest::newRow("another character set")
        << "  Font.Charset = OEM_CHARSET\n"
        << "Window description, line 3: Font.Charset supports DEFAULT_CHARSET only";
    QTest::newRow("ParentFont on the form")
        << "  ParentFont = False\n"
        << "Window description, line 3: ParentFont is not a property of the form";
    // Every kind extends the properties all controls have.
    for (const char* kind : {"TLabel", "TEdit", "TButton", "TImage"}) {
        // One text sets the shared properties on each of the four classes; if a class lacked one,
        // its own row would fail and name it. ParentFont has to be False because of the font
        // properties.
        QTest::addRow("%s takes geometry and an own font", kind)
            << QStringLiteral(
                   "  object C: %1\n    Left = 5\n    Top = 6\n    Width = 70\n"
                   "    Height = 20\n    Font.Height = -16\n    Font.Name = 'DejaVu Sans'\n"
                   "    Font.Style = [fsBold]\n    Font.Color = clWindowText\n"
                   "    Font.Charset = DEFAULT_CHARSET\n    ParentFont = False\n  end\n")
                   .arg(kind)
            << "ok";
    }
}

void DescriptionTest::readerRefusesWhatComponentsLack() {
    QFETCH(QString, body);
    QFETCH(QString, outcome);
    QCOMPARE(Outcome(WithControl(body)), outcome);
}

// The resolution and line height the layout was made for divide the
// adaptation to the screen: a description cannot sensibly hold zero, a
// negative value, or a line height that scales the controls past any window.
void DescriptionTest::readerRefusesUnusableDesignMetrics_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("outcome");
    const QString resolution =
        QStringLiteral("Window description, line 3: PixelsPerInch needs a resolution from 48 to "
                       "960 dots per inch");
    const QString lineHeight = QStringLiteral(
        "Window description, line 3: TextHeight needs a line height of at least 1 pixel");
    // A button far to the right makes the scaling count: its right edge at 30075 times a line
    // height of about 13 is some 391,000 px, still within a window, so TextHeight 1 is accepted
    // with the ordinary font.
    const QString button = QStringLiteral("  object B: TButton\n    Left = 30000\n  end\n");
    QTest::newRow("PixelsPerInch 0") << "  PixelsPerInch = 0\n" + button << resolution;
    QTest::newRow("PixelsPerInch -96") << "  PixelsPerInch = -96\n" + button << resolution;
    // 47 and 48, 960 and 961 stand on either side of the limits, which themselves are accepted.
    QTest::newRow("PixelsPerInch 47") << "  PixelsPerInch = 47\n" + button << resolution;
    QTest::newRow("PixelsPerInch 48") << "  PixelsPerInch = 48\n" + button << "ok";
    QTest::newRow("PixelsPerInch 960") << "  PixelsPerInch = 960\n" + button << "ok";
    QTest::newRow("PixelsPerInch 961") << "  PixelsPerInch = 961\n" + button << resolution;
    QTest::newRow("TextHeight 0") << "  TextHeight = 0\n" + button << lineHeight;
    QTest::newRow("TextHeight -13") << "  TextHeight = -13\n" + button << lineHeight;
    QTest::newRow("TextHeight 1") << "  TextHeight = 1\n" + button << "ok";
    // A 2000 px font has lines some 2300 px high: 2300 times 30075 px is past
    // the 16,777,215 px a window may have; 2300 / 13 times is not.
    QTest::newRow("TextHeight 1 with a large font")
        << "  TextHeight = 1\n  Font.Height = -2000\n" + button
        << "Window description, line 3: TextHeight 1 scales B beyond the largest window";
    // The factor is 2300 / 13, about 177, which puts the right edge near 5.3 million px.
    QTest::newRow("TextHeight 13 with a large font")
        << "  TextHeight = 13\n  Font.Height = -2000\n" + button << "ok";
}

void DescriptionTest::readerRefusesUnusableDesignMetrics() {
    QFETCH(QString, body);
    QFETCH(QString, outcome);
    QCOMPARE(Outcome(WithControl(body)), outcome);
}

void DescriptionTest::readerBuildsControlsInOrder() {
    TForm form;
    int clicks = 0;
    form.PublishMethod(QStringLiteral("Clicked"), TNotifyEvent([&](QObject*) { ++clicks; }));
    FormReader reader(
        form, [](const QString&) { return QByteArray(); }, 96);
    reader.Read(DfmParser::Parse(u"object F: TForm1\n"
                                 u"  Left = 10\n  Top = 20\n  Width = 300\n  Height = 200\n"
                                 u"  object Second: TEdit\n    Left = 5\n    TabOrder = 1\n  end\n"
                                 u"  object First: TEdit\n    Top = 40\n    TabOrder = 0\n  end\n"
                                 u"  object Go: TButton\n    Caption = 'Go'\n    TabOrder = 2\n"
                                 u"    OnClick = Clicked\n  end\n"
                                 u"end\n"));
    // Components keep the order of the description, so Second comes first although its TabOrder is
    // higher.
    QCOMPARE(form.Components().size(), std::size_t(3));
    QCOMPARE(form.Components()[0].first, QStringLiteral("Second"));
    QCOMPARE(form.DesignedFrame(), QRect(10, 20, 300, 200));
    // Asked for in lower case while the description says First, so the lookup ignores case.
    QWidget* first = form.FindComponent(QStringLiteral("first"));
    QVERIFY(first != nullptr);
    QCOMPARE(first->pos(), QPoint(0, 40));
    // Tab order follows TabOrder, not creation order.
    QCOMPARE(first->nextInFocusChain(), form.FindComponent(QStringLiteral("Second")));
    auto* go = qobject_cast<TButton*>(form.FindComponent(QStringLiteral("Go")));
    go->click();
    QCOMPARE(clicks, 1);
}

void DescriptionTest::readerSetsPublishedFields_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("present") << "  object Go: TButton\n  end\n"
                             << "ok";
    // The message has no line number, as something missing is on no line.
    QTest::newRow("missing") << "  object Stop: TButton\n  end\n"
                             << "Window description lacks Go";
    // The name fits but the class does not, and a field for a TButton cannot hold a TEdit; it
    // counts as missing.
    QTest::newRow("another kind") << "  object Go: TEdit\n  end\n"
                                  << "Window description lacks Go";
}

void DescriptionTest::readerSetsPublishedFields() {
    QFETCH(QString, body);
    QFETCH(QString, outcome);
    FormWithButton form;
    QCOMPARE(form.Go, nullptr);
    FormReader reader(
        form, [](const QString&) { return QByteArray(); }, 96);
    try {
        reader.Read(DfmParser::Parse(WithControl(body)));
        QCOMPARE(QStringLiteral("ok"), outcome);
        QCOMPARE(form.Go, form.FindComponent(QStringLiteral("Go")));
        // The comparison above would also hold for two nulls, hence this check.
        QVERIFY(form.Go != nullptr);
    } catch (const EParserError& error) {
        QCOMPARE(QString::fromStdU16String(error.Message()), outcome);
    }
}

void DescriptionTest::labelMeasuresAmpersandsAsMnemonics_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("drawnAs");
    QTest::newRow("plain") << "abc"
                           << "abc";
    QTest::newRow("mnemonic") << "&abc"
                              << "abc";
    QTest::newRow("double ampersand") << "a&&b"
                                      << "a&b";
    QTest::newRow("empty measures a space") << ""
                                            << " ";
}

void DescriptionTest::labelMeasuresAmpersandsAsMnemonics() {
    QFETCH(QString, caption);
    QFETCH(QString, drawnAs);
    TLabel label;
    // A position other than the origin shows that AdjustSize changes the size and leaves the
    // corner where it was.
    label.move(7, 9);
    label.SetCaption(caption);
    label.AdjustSize();
    QCOMPARE(label.pos(), QPoint(7, 9));
    // QFontMetricsF measures an ampersand as a character like any other, so the text measured here
    // must already have its mnemonic marks resolved. The fractional width is rounded to the
    // nearest pixel: 20.4 gives 20, 20.5 gives 21.
    QCOMPARE(label.width(), qRound(QFontMetricsF(label.font()).horizontalAdvance(drawnAs)));
    QCOMPARE(label.height(), QFontMetrics(label.font()).height());
}

void DescriptionTest::readerAsksForTheInstalledFamily_data() {
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("drawnInIt");
    // A face every system running the test has: the one the default font is drawn in.
    const QString installed = QFontInfo(QFont()).family();
    QTest::newRow("missing, substituted") << "Substituted Face" << installed << true;
    QTest::newRow("installed") << installed << installed << true;
    // An installed face with a substitute is drawn in the substitute, as the
    // window face is where the system's face of that name lacks letters.
    QString other;
    for (const QString& family : QFontDatabase::families()) {
        if (family != installed && QFontDatabase::isSmoothlyScalable(family)) {
            other = family;
            break;
        }
    }
    QTest::newRow("installed, substituted") << other << installed << true;
    // Without a substitute the font still asks for the missing name, while Qt draws it in some
    // other face, hence false.
    QTest::newRow("missing, no substitute") << "No Such Face"
                                            << "No Such Face" << false;
}

// A face the description names but the system lacks is asked for by its
// installed substitute, so the font is exactly the one the substitution gave.
void DescriptionTest::readerAsksForTheInstalledFamily() {
    QFETCH(QString, named);
    QFETCH(QString, family);
    QFETCH(bool, drawnInIt);
    const QString installed = QFontInfo(QFont()).family();
    QFont::insertSubstitution(QStringLiteral("Substituted Face"), installed);
    // Registers the substitute for the rows that expect one. It leaves out the missing face, which
    // is to stay without, and the installed face, which would stand in for itself.
    if (family == installed && named != installed) {
        QFont::insertSubstitution(named, installed);
    }
    const QString description = QStringLiteral("object F: TForm1\n  Font.Height = -11\n"
                                               "  Font.Name = '%1'\n  object L: TLabel\n"
                                               "    Font.Height = -19\n    Font.Name = '%1'\n"
                                               "    ParentFont = False\n  end\nend\n")
                                    .arg(named);
    TForm form;
    FormReader reader(
        form, [](const QString&) { return QByteArray(); }, 96);
    // Read only after the substitutions are in place, since the reader chooses the family by them.
    reader.Read(DfmParser::Parse(description));
    QWidget* label = form.FindComponent(QStringLiteral("L"));
    QVERIFY(label != nullptr);
    // The form's font and the label's own font are both set from the description. The cast gives
    // the two entries one pointer type, which the list needs.
    for (const QWidget* control : {static_cast<QWidget*>(&form), label}) {
        // The font's family is the name asked for, QFontInfo's the face really used; a
        // substitution can make them differ.
        QCOMPARE(control->font().family(), family);
        QCOMPARE(QFontInfo(control->font()).family() == family, drawnInIt);
    }
}

// Supplies main and, with it, the application object that fonts and widgets need before they are
// made.
QTEST_MAIN(DescriptionTest)
void DescriptionTest::readerSetsPictureBoxOptions_data() {
    // At most one option is on per row, so a setting stored in the wrong option shows in the list.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QList<bool>>("proportionalStretchCenterTransparent");
    QTest::newRow("none") << "" << QList<bool>{false, false, false, false};
    QTest::newRow("proportional") << "    Proportional = True\n"
                                  << QList<bool>{true, false, false, false};
    QTest::newRow("stretch") << "    Stretch = True\n" << QList<bool>{false, true, false, false};
    QTest::newRow("center") << "    Center = True\n" << QList<bool>{false, false, true, false};
    QTest::newRow("transparent") << "    Transparent = True\n"
                                 << QList<bool>{false, false, false, true};
}

void DescriptionTest::readerSetsPictureBoxOptions() {
    QFETCH(QString, setting);
    QFETCH(QList<bool>, proportionalStretchCenterTransparent);
    TForm form;
    FormReader reader(
        form, [](const QString&) { return QByteArray(); }, 96);
    // The setting goes between the object's line and its end and brings its own line break; for
    // the first row it adds nothing.
    reader.Read(DfmParser::Parse(
        WithControl(QStringLiteral("  object I: TImage\n") + setting + QStringLiteral("  end\n"))));
    const auto* box = qobject_cast<TImage*>(form.FindComponent(QStringLiteral("I")));
    QVERIFY(box != nullptr);
    QCOMPARE((QList<bool>{box->Proportional(), box->Stretch(), box->Center(), box->Transparent()}),
             proportionalStretchCenterTransparent);
}

#include "DescriptionTest.moc"
