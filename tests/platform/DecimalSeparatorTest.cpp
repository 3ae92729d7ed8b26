/*
 * Checks which decimal separator the platform layer picks from a locale's text, and when that
 * choice is made anew. The rule test hands texts straight to DecimalSeparatorFrom; the others go
 * through a held value, which UseDecimalSeparatorFrom sets from a given text, ReadDecimalSeparator
 * takes from the user's settings and DecimalSeparator returns. That value, and outside Windows the
 * environment, outlives a test, so each test sets what it depends on before comparing. The user's
 * setting lives in a different place on each platform, hence two versions of the userLocale pair
 * and the re-read test.
 */
#include "platform/DecimalSeparator.h"
#include "tests/support/SkipOrFailOnCi.h"
#include "toolkit/controls/Utf16View.h"

#include <QString>
#include <QTest>
#include <cstdlib>

#ifdef _WIN32
#include "tests/support/UserDecimalSeparator.h"
#else
#include <locale.h>
#endif

namespace {

QString Text(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

#ifndef _WIN32
// Creating the locale is the check: newlocale returns a null locale_t for a name it cannot load. A
// created one is freed at once, and the locale of the process stays as it was.
bool LocaleInstalled(const QByteArray& name) {
    const locale_t locale = newlocale(LC_ALL_MASK, name.constData(), locale_t{});
    if (locale == locale_t{}) {
        return false;
    }
    freelocale(locale);
    return true;
}

// An empty value removes the variable, so nothing inherited from the shell or left by an earlier
// row can decide the result.
void SetOrUnset(const char* variable, const QByteArray& value) {
    if (value.isEmpty()) {
        unsetenv(variable);
    } else {
        setenv(variable, value.constData(), 1);
    }
}

// All three are written each time because LC_ALL hides LC_NUMERIC, which hides LANG: a leftover
// LC_ALL would make the other two meaningless.
void UseEnvironment(const QByteArray& lcAll, const QByteArray& lcNumeric, const QByteArray& lang) {
    SetOrUnset("LC_ALL", lcAll);
    SetOrUnset("LC_NUMERIC", lcNumeric);
    SetOrUnset("LANG", lang);
}
#endif

} // namespace

class DecimalSeparatorTest : public QObject {
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void injectedSeparatorIsHeld();
    void userLocale_data();
    void userLocale();
    void changeTakesEffectOnlyWhenReadAgain();
};

// Text that is exactly one Unicode character is kept as it is; anything else, the empty text
// included, gives a point.
void DecimalSeparatorTest::rule_data() {
    QTest::addColumn<QString>("localeSeparator");
    QTest::addColumn<QString>("separator");

    QTest::newRow("comma") << ","
                           << ",";
    QTest::newRow("point") << "."
                           << ".";
    QTest::newRow("Arabic decimal separator")
        << QString::fromUtf16(u"\u066B") << QString::fromUtf16(u"\u066B");
    QTest::newRow("no-break space")
        << QString::fromUtf16(u"\u00A0") << QString::fromUtf16(u"\u00A0");
    // U+1D7CE is stored as the units D835 DFCE, so its size is 2 like that of "ab", yet it must be
    // kept. Counting units instead of characters would fail here.
    QTest::newRow("one character in two units")
        << QString::fromUtf16(u"\U0001D7CE") << QString::fromUtf16(u"\U0001D7CE");
    QTest::newRow("none") << ""
                          << ".";
    QTest::newRow("two characters") << ",,"
                                    << ".";
    QTest::newRow("two letters") << "ab"
                                 << ".";
    QTest::newRow("two non-ASCII characters") << QString::fromUtf16(u"\u066B\u066B") << ".";
    QTest::newRow("three characters") << "a,b"
                                      << ".";
    // A single unit, but only half of a character, so a length of 1 is not enough to be kept.
    QTest::newRow("lone high surrogate") << QString::fromUtf16(u"\xD835", 1) << ".";
    QTest::newRow("lone low surrogate") << QString::fromUtf16(u"\xDFCE", 1) << ".";
    // The same two units as U+1D7CE in the wrong order, which form no pair.
    QTest::newRow("surrogates reversed") << QString::fromUtf16(u"\xDFCE\xD835", 2) << ".";
}

void DecimalSeparatorTest::rule() {
    QFETCH(QString, localeSeparator);
    QFETCH(QString, separator);
    QCOMPARE(Text(Platform::DecimalSeparatorFrom(View(localeSeparator))), separator);
}

// The second text is unusable and must replace the held comma with a point, not leave the comma
// standing.
void DecimalSeparatorTest::injectedSeparatorIsHeld() {
    Platform::UseDecimalSeparatorFrom(u",");
    QCOMPARE(Text(Platform::DecimalSeparator()), ",");
    Platform::UseDecimalSeparatorFrom(u"ab");
    QCOMPARE(Text(Platform::DecimalSeparator()), ".");
}

#ifdef _WIN32
// Windows reads the separator from the user's regional settings, not from the
// environment: the rows set that setting itself and put the user's own back.
void DecimalSeparatorTest::userLocale_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("separator");

    QTest::newRow("comma") << ","
                           << ",";
    QTest::newRow("point") << "."
                           << ".";
    QTest::newRow("Arabic decimal separator")
        << QString::fromUtf16(u"\u066B") << QString::fromUtf16(u"\u066B");
    QTest::newRow("two characters") << ",,"
                                    << ".";
    QTest::newRow("three characters") << "a,b"
                                      << ".";
}

void DecimalSeparatorTest::userLocale() {
    QFETCH(QString, setting);
    QFETCH(QString, separator);
    // Saves the user's setting before Set changes it. Its destructor restores it even when a
    // failing check returns early.
    UserDecimalSeparator user;
    QVERIFY(user.Set(setting.toStdWString()));
    // Leaves a point as the held value, so a row that expects a comma can pass only if the read
    // below replaces it.
    Platform::UseDecimalSeparatorFrom(u"ab");

    Platform::ReadDecimalSeparator();
    QCOMPARE(Text(Platform::DecimalSeparator()), separator);
}

void DecimalSeparatorTest::changeTakesEffectOnlyWhenReadAgain() {
    UserDecimalSeparator user;
    QVERIFY(user.Set(L","));
    Platform::ReadDecimalSeparator();
    QCOMPARE(Text(Platform::DecimalSeparator()), ",");

    QVERIFY(user.Set(L"\u066B"));
    // The setting has changed but the held comma must stay until the next read.
    QCOMPARE(Text(Platform::DecimalSeparator()), ",");
    Platform::ReadDecimalSeparator();
    QCOMPARE(Text(Platform::DecimalSeparator()), QString::fromUtf16(u"\u066B"));
}

#else
void DecimalSeparatorTest::userLocale_data() {
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcNumeric");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("separator");

    const QString arabic = QString::fromUtf16(u"\u066B");
    QTest::newRow("uk_UA") << QByteArray("uk_UA.UTF-8") << QByteArray() << QByteArray() << ",";
    QTest::newRow("de_DE") << QByteArray("de_DE.UTF-8") << QByteArray() << QByteArray() << ",";
    QTest::newRow("ps_AF") << QByteArray("ps_AF.UTF-8") << QByteArray() << QByteArray() << arabic;
    QTest::newRow("C") << QByteArray("C") << QByteArray() << QByteArray() << ".";
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << QByteArray() << QByteArray() << ".";
    QTest::newRow("LANG alone") << QByteArray() << QByteArray() << QByteArray("uk_UA.UTF-8") << ",";
    // LC_ALL is unset here, so ps_AF decides; de_DE from LANG would have given a comma.
    QTest::newRow("LC_NUMERIC over LANG")
        << QByteArray() << QByteArray("ps_AF.UTF-8") << QByteArray("de_DE.UTF-8") << arabic;
    // Both other variables would give a comma, so the point can come only from C.
    QTest::newRow("LC_ALL over the rest")
        << QByteArray("C") << QByteArray("uk_UA.UTF-8") << QByteArray("de_DE.UTF-8") << ".";
    QTest::newRow("unknown locale")
        << QByteArray("xx_XX.UTF-8") << QByteArray() << QByteArray() << ".";
}

void DecimalSeparatorTest::userLocale() {
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcNumeric);
    QFETCH(QByteArray, lang);
    QFETCH(QString, separator);
    for (const QByteArray& name : {lcAll, lcNumeric, lang}) {
        // Empty names stand for unset variables. The xx_ row is let through because it needs a
        // locale that does not exist; any other missing locale would make the comparison
        // meaningless.
        if (!name.isEmpty() && !name.startsWith("xx_") && !LocaleInstalled(name)) {
            SKIP_OR_FAIL_ON_CI(
                qPrintable("locale " + name + " is not generated here (tools/install-deps.sh)"));
        }
    }
    UseEnvironment(lcAll, lcNumeric, lang);
    Platform::UseDecimalSeparatorFrom(u"ab");

    Platform::ReadDecimalSeparator();
    QCOMPARE(Text(Platform::DecimalSeparator()), separator);
}

void DecimalSeparatorTest::changeTakesEffectOnlyWhenReadAgain() {
    for (const char* name : {"uk_UA.UTF-8", "ps_AF.UTF-8"}) {
        if (!LocaleInstalled(name)) {
            SKIP_OR_FAIL_ON_CI(qPrintable(
                QString("locale %1 is not generated here (tools/install-deps.sh)").arg(name)));
        }
    }
    UseEnvironment("uk_UA.UTF-8", {}, {});
    Platform::ReadDecimalSeparator();
    QCOMPARE(Text(Platform::DecimalSeparator()), ",");

    UseEnvironment("ps_AF.UTF-8", {}, {});
    QCOMPARE(Text(Platform::DecimalSeparator()), ",");
    Platform::ReadDecimalSeparator();
    QCOMPARE(Text(Platform::DecimalSeparator()), QString::fromUtf16(u"\u066B"));

    // Going back to C shows that a new read also replaces a held Arabic separator with a point.
    UseEnvironment("C", {}, {});
    Platform::ReadDecimalSeparator();
    QCOMPARE(Text(Platform::DecimalSeparator()), ".");
}

#endif

// No application object is made: on Unix, a QCoreApplication would itself set the process locale
// from the environment.
QTEST_APPLESS_MAIN(DecimalSeparatorTest)
#include "DecimalSeparatorTest.moc"
