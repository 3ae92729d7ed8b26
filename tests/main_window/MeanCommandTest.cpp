// The mean command through the real window: typing, pressing the button, the
// wrap-around arithmetic, refusals and the user's decimal separator.
#include "main_window/MeanValues.h"
#include "main_window/TForm1.h"
#include "platform/DecimalSeparator.h"
#include "tests/support/FrameTestMain.h"
#include "tests/support/ModalBoxWatcher.h"
#include "tests/support/ShownForm.h"
#include "tests/support/SkipOrFailOnCi.h"
#include "toolkit/controls/TButton.h"
#include "toolkit/controls/TEdit.h"

#ifdef _WIN32
#include "tests/support/UserDecimalSeparator.h"
#endif

#include <QTest>
#include <clocale>
#include <cstdlib>
#include <memory>

namespace {

// The ways to press the button. The test table carries them as int and the test casts them back.
enum class Press { Mouse, Space, Enter };

#ifndef _WIN32
// What a locale change tells a running program elsewhere; Windows tests send
// the system's own WM_SETTINGCHANGE instead.
void AnnounceSettingsChange() {
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the change has been handled when this function returns.
    QEvent announcement(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &announcement);
}
#endif

// Replaces a box's content as a user would: focus, select all, delete, type. An empty text just
// leaves the box cleared.
void TypeInto(TEdit* edit, const QString& text) {
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Typed through key events where the text is plain, set otherwise.
    bool typable = text.size() < 100;
    for (const QChar c : text) {
        // Accepts 0x20 to 0x7E, the printable ASCII characters. Full-width digits such as U+FF11
        // fall outside and are set directly.
        typable = typable && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    }
    if (typable) {
        QTest::keyClicks(edit, text);
    } else {
        edit->setText(text);
    }
}

// Space and Enter reach the button only with the focus on it, so it is set first; the mouse click
// needs no such step.
void PressButton(TForm1& form, Press how) {
    switch (how) {
    case Press::Mouse:
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        break;
    case Press::Space:
        form.Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.Button1, Qt::Key_Space);
        break;
    case Press::Enter:
        form.Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.Button1, Qt::Key_Return);
        break;
    }
}

// Fills Edit1 to Edit4 in that order. The list must hold at least four texts, since the loop
// indexes it without looking at its size.
void Fill(TForm1& form, const QStringList& texts) {
    TEdit* boxes[] = {form.Edit1, form.Edit2, form.Edit3, form.Edit4};
    for (int i = 0; i < 4; ++i) {
        TypeInto(boxes[i], texts[i]);
    }
}

} // namespace

// The four values, the mean and the decimal separator are global to the program and outlive a
// form, so a new window alone does not give a test a fresh start.
class MeanCommandTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void means_data();
    void means();
    void refusals_data();
    void refusals();
    void refusalKeepsFocusAndWindow();
    void typedEdit5IsReplaced();
    void separatorFromLocale_data();
    void separatorFromLocale();
    void twoCharacterSeparatorFallsBack();
    void announcementAffectsNextClickOnly();
};

// Qt Test calls this before every test and every data row. It clears what the last row stored and
// goes back to the point, without which a comma left by a locale row would turn "2.5" into "2,5".
void MeanCommandTest::init() {
    ValueA = ValueB = ValueC = ValueD = 0;
    MeanValue = 0.0;
    Platform::UseDecimalSeparatorFrom(u".");
}

void MeanCommandTest::cleanupTestCase() {
    Platform::UseDecimalSeparatorFrom(u".");
}

void MeanCommandTest::means_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("press");
    QTest::addColumn<QString>("mean");

    // The sum is taken in 32 bits and wraps before it is divided by 4. 2147483647 + 1 becomes
    // -2147483648, so the mean is -536870912. Four billions make 4000000000 - 4294967296 =
    // -294967296, so -73741824. Four times the largest value wraps to -4, so -1.
    const struct {
        const char* tag;
        // "$", "x" and "0X" all introduce hexadecimal: $FF, x10, 0X1 and -1 are 255 + 16 + 1 - 1 =
        // 271, and 271 / 4 = 67.75. Blanks and a plus sign before a number are accepted.
        QStringList texts;
        Press press;
        const char* mean;
    } rows[] = {
        {"1 2 3 4", {"1", "2", "3", "4"}, Press::Mouse, "2.5"},
        {"ones", {"1", "1", "1", "1"}, Press::Space, "1"},
        {"zeros", {"0", "0", "0", "0"}, Press::Enter, "0"},
        {"quarter", {"1", "0", "0", "0"}, Press::Mouse, "0.25"},
        {"three quarters", {"3", "0", "0", "0"}, Press::Mouse, "0.75"},
        {"negative quarter", {"-1", "0", "0", "0"}, Press::Mouse, "-0.25"},
        {"negative with fraction", {"-10", "0", "0", "1"}, Press::Space, "-2.25"},
        {"hexadecimal", {"$FF", "x10", "0X1", "-1"}, Press::Mouse, "67.75"},
        {"blanks before", {"   42", " -5", "+7", "0"}, Press::Mouse, "11"},
        {"largest", {"2147483647", "0", "0", "0"}, Press::Mouse, "536870911.75"},
        {"smallest", {"-2147483648", "0", "0", "0"}, Press::Enter, "-536870912"},
        {"sum wraps to smallest", {"2147483647", "1", "0", "0"}, Press::Mouse, "-536870912"},
        {"four largest wrap",
         {"2147483647", "2147483647", "2147483647", "2147483647"},
         Press::Mouse,
         "-1"},
        {"four smallest wrap",
         {"-2147483648", "-2147483648", "-2147483648", "-2147483648"},
         Press::Mouse,
         "0"},
        {"billions wrap",
         {"1000000000", "1000000000", "1000000000", "1000000000"},
         Press::Space,
         "-73741824"},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.tag) << row.texts << int(row.press) << QString::fromLatin1(row.mean);
    }
}

void MeanCommandTest::means() {
    QFETCH(QStringList, texts);
    QFETCH(int, press);
    QFETCH(QString, mean);

    auto form = ShownForm();
    Fill(*form, texts);
    // Set up before the press, so that a message box raised by it would be recorded; a good press
    // must raise none.
    ModalBoxWatcher watcher;
    PressButton(*form, Press(press));
    QCOMPARE(form->Edit5->text(), mean);
    QVERIFY(watcher.Boxes().isEmpty());
    // What was typed stays as typed.
    QCOMPARE(form->Edit1->text(), texts[0]);
    QCOMPARE(form->Edit4->text(), texts[3]);
}

void MeanCommandTest::refusals_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("message");
    // The boxes are read in order and each value is stored as soon as it is read. The first bad
    // text stops the reading: with "1", "abc", "3", "4" the first value becomes 1 and the rest
    // keep 20, 30 and 40.
    QTest::addColumn<QList<int>>("valuesAfter");

    // Values start as 10, 20, 30, 40 from a first, good press.
    QTest::newRow("all empty") << QStringList{"", "", "", ""} << "'' is not a valid integer value."
                               << QList<int>{10, 20, 30, 40};
    QTest::newRow("second is letters")
        << QStringList{"1", "abc", "3", "4"} << "'abc' is not a valid integer value."
        << QList<int>{1, 20, 30, 40};
    // Blanks are accepted before a number but not after it, and the message quotes the text with
    // its blanks.
    QTest::newRow("trailing blank in the last")
        << QStringList{"1", "2", "3", " 4 "} << "' 4 ' is not a valid integer value."
        << QList<int>{1, 2, 3, 40};
    QTest::newRow("only the first is reported")
        << QStringList{"a", "b", "c", "d"} << "'a' is not a valid integer value."
        << QList<int>{10, 20, 30, 40};
    // One more than the largest 32-bit value. A single number out of range is refused, while a sum
    // out of range wraps.
    QTest::newRow("out of range") << QStringList{"2147483648", "0", "0", "0"}
                                  << "'2147483648' is not a valid integer value."
                                  << QList<int>{10, 20, 30, 40};
    QTest::newRow("apostrophe quoted as is")
        << QStringList{"1'2", "0", "0", "0"} << "'1'2' is not a valid integer value."
        << QList<int>{10, 20, 30, 40};
    // Longer than the toolkit's default limit of 32767 characters.
    const QString longText(40000, u'7');
    QTest::newRow("very long text")
        << QStringList{"1", "2", longText, "0"}
        << "'" + longText + "' is not a valid integer value." << QList<int>{1, 2, 30, 40};
    QTest::newRow("full-width digits")
        << QStringList{"1", QString::fromUtf16(u"\uFF11\uFF12"), "0", "0"}
        << QString::fromUtf16(u"'\uFF11\uFF12' is not a valid integer value.")
        << QList<int>{1, 20, 30, 40};
}

// A good press first gives the values, the mean and Edit5 known contents; the refused press must
// then leave the mean and Edit5 as they were.
void MeanCommandTest::refusals() {
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QFETCH(QList<int>, valuesAfter);

    auto form = ShownForm();
    Fill(*form, {"10", "20", "30", "40"});
    PressButton(*form, Press::Mouse);
    QCOMPARE(form->Edit5->text(), QStringLiteral("25"));

    Fill(*form, texts);
    // Created after the good press, so the one box it must record can only come from the refused
    // press.
    ModalBoxWatcher watcher;
    PressButton(*form, Press::Mouse);
    QTRY_COMPARE(watcher.Boxes().size(), 1);
    QCOMPARE(watcher.Boxes()[0].text, message);
    QCOMPARE(watcher.Boxes()[0].caption, TApplication::Instance()->Title());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QList<int>{ValueA, ValueB, ValueC, ValueD}), valuesAfter);
    // (10 + 20 + 30 + 40) / 4 = 25, still the mean of the first press, although some of the values
    // may have been replaced.
    QCOMPARE(MeanValue, 25.0);
    QCOMPARE(form->Edit5->text(), QStringLiteral("25"));
    for (int i = 0; i < 4; ++i) {
        TEdit* boxes[] = {form->Edit1, form->Edit2, form->Edit3, form->Edit4};
        QCOMPARE(boxes[i]->text(), texts[i]);
    }
}

void MeanCommandTest::refusalKeepsFocusAndWindow() {
    auto form = ShownForm();
    Fill(*form, {"x", "1", "1", "1"});
    form->Button1->setFocus(Qt::TabFocusReason);
    ModalBoxWatcher watcher(Qt::Key_Escape);
    QTest::keyClick(form->Button1, Qt::Key_Return);
    QTRY_COMPARE(watcher.Boxes().size(), 1);
    // Qt reports no focus widget while none of its windows is active, so the form must be active
    // again before the focus is checked.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->Button1);
    // The program goes on: a good press afterwards works.
    TypeInto(form->Edit1, QStringLiteral("5"));
    // (5 + 1 + 1 + 1) / 4 = 2. The same watcher is still running, so the unchanged count below
    // shows that this press raised no box.
    PressButton(*form, Press::Enter);
    QCOMPARE(form->Edit5->text(), QStringLiteral("2"));
    QCOMPARE(watcher.Boxes().size(), 1);
}

// Edit5 accepts typing like the other boxes, but its text is not an input: the next press
// overwrites it.
void MeanCommandTest::typedEdit5IsReplaced() {
    auto form = ShownForm();
    Fill(*form, {"1", "2", "3", "4"});
    TypeInto(form->Edit5, QStringLiteral("typed by hand"));
    QCOMPARE(form->Edit5->text(), QStringLiteral("typed by hand"));
    PressButton(*form, Press::Mouse);
    QCOMPARE(form->Edit5->text(), QStringLiteral("2.5"));
}

#ifdef _WIN32
// Windows takes the separator from the user's regional settings and tells
// running programs of a change with WM_SETTINGCHANGE: the rows change that
// setting (and put the user's own back) and announce it as the system does.
void MeanCommandTest::separatorFromLocale_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("mean");
    QTest::newRow("comma") << ","
                           << "-0,25";
    QTest::newRow("Arabic decimal separator")
        << QString::fromUtf16(u"\u066B") << QString::fromUtf16(u"-0\u066B25");
    QTest::newRow("two characters") << ",,"
                                    << "-0.25";
    QTest::newRow("point") << "."
                           << "-0.25";
}

void MeanCommandTest::separatorFromLocale() {
    QFETCH(QString, setting);
    QFETCH(QString, mean);
    UserDecimalSeparator user;
    QVERIFY(user.Set(setting.toStdWString()));
    auto form = ShownForm();
    // The new setting counts only once it is announced, so this comes after Set and before the
    // press.
    BroadcastSettingChange(L"intl");
    // A mean of -1 / 4 = -0.25 shows the separator together with a minus sign. A setting of two
    // characters is not used, and the point appears instead.
    Fill(*form, {"-1", "0", "0", "0"});
    PressButton(*form, Press::Mouse);
    QCOMPARE(form->Edit5->text(), mean);
}

#else
void MeanCommandTest::separatorFromLocale_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("mean");
    QTest::newRow("uk_UA") << QByteArray("uk_UA.UTF-8") << QStringLiteral("-0,25");
    QTest::newRow("de_DE") << QByteArray("de_DE.UTF-8") << QStringLiteral("-0,25");
    QTest::newRow("ps_AF") << QByteArray("ps_AF.UTF-8") << QString::fromUtf16(u"-0\u066B25");
    QTest::newRow("C") << QByteArray("C") << QStringLiteral("-0.25");
}

void MeanCommandTest::separatorFromLocale() {
    QFETCH(QByteArray, locale);
    QFETCH(QString, mean);
    // setlocale returns null for a locale the machine does not have, which is found out here
    // before anything else is changed.
    if (std::setlocale(LC_ALL, locale.constData()) == nullptr) {
        SKIP_OR_FAIL_ON_CI("locale not generated on this machine (tools/install-deps.sh makes it)");
    }
    // The environment is changed before the announcement, because the system locale is read from
    // it when the change is handled.
    qputenv("LC_ALL", locale);
    auto form = ShownForm();
    AnnounceSettingsChange();
    Fill(*form, {"-1", "0", "0", "0"});
    PressButton(*form, Press::Mouse);
    QCOMPARE(form->Edit5->text(), mean);
    // The environment and the C library's locale belong to the whole process, so both are reset
    // for the tests that follow.
    qunsetenv("LC_ALL");
    std::setlocale(LC_ALL, "C");
}

#endif

void MeanCommandTest::twoCharacterSeparatorFallsBack() {
    auto form = ShownForm();
    // A separator of two characters is replaced by the point, so the mean still reads "2.5".
    Platform::UseDecimalSeparatorFrom(u",,");
    Fill(*form, {"1", "2", "3", "4"});
    PressButton(*form, Press::Mouse);
    QCOMPARE(form->Edit5->text(), QStringLiteral("2.5"));
}

#ifdef _WIN32
void MeanCommandTest::announcementAffectsNextClickOnly() {
    UserDecimalSeparator user;
    QVERIFY(user.Set(L"."));
    BroadcastSettingChange(L"intl");
    auto form = ShownForm();
    Fill(*form, {"1", "2", "3", "4"});
    PressButton(*form, Press::Mouse);
    QCOMPARE(form->Edit5->text(), QStringLiteral("2.5"));

    // From here the setting is a comma, but the separator in use changes only with the
    // announcement, and the text in Edit5 only with the press after that. Each stage is checked on
    // its own.
    QVERIFY(user.Set(L","));
    QCOMPARE(form->Edit5->text(), QStringLiteral("2.5"));
    PressButton(*form, Press::Mouse);
    // Not announced yet: the separator in force stays.
    QCOMPARE(form->Edit5->text(), QStringLiteral("2.5"));
    BroadcastSettingChange(L"intl");
    QCOMPARE(form->Edit5->text(), QStringLiteral("2.5"));
    PressButton(*form, Press::Mouse);
    QCOMPARE(form->Edit5->text(), QStringLiteral("2,5"));
}

#else
void MeanCommandTest::announcementAffectsNextClickOnly() {
    // Only asks whether the locale exists. The C locale is put back right after, so that the test
    // begins with the point.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        SKIP_OR_FAIL_ON_CI(
            "de_DE.UTF-8 not generated on this machine (tools/install-deps.sh makes it)");
    }
    std::setlocale(LC_ALL, "C");
    qputenv("LC_ALL", "C");
    // Makes the program take up the C locale just set, whatever an earlier test left in force.
    AnnounceSettingsChange();
    auto form = ShownForm();
    Fill(*form, {"1", "2", "3", "4"});
    PressButton(*form, Press::Mouse);
    QCOMPARE(form->Edit5->text(), QStringLiteral("2.5"));

    qputenv("LC_ALL", "de_DE.UTF-8");
    // A posted event belongs to Qt's queue, which deletes it after delivery, so it must come from
    // new. It is delivered by processEvents on the next line.
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::LocaleChange));
    QApplication::processEvents();
    // The announcement leaves a result already shown as it is; the next press writes the same mean
    // with the comma.
    QCOMPARE(form->Edit5->text(), QStringLiteral("2.5"));
    PressButton(*form, Press::Mouse);
    QCOMPARE(form->Edit5->text(), QStringLiteral("2,5"));
    qunsetenv("LC_ALL");
    std::setlocale(LC_ALL, "C");
}

#endif

MEAN_FRAME_TEST_MAIN(MeanCommandTest)
#include "MeanCommandTest.moc"
