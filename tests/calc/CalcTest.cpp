/*
 * Table-driven checks of integer parsing, the mean of four integers and its text form. Each
 * "_data" slot fills a table, and Qt Test runs the slot of the same name once for each row.
 * Parsing results and refusals are both turned into text, so one comparison covers either outcome.
 * The mean tests run the whole chain from input text through parsing and averaging to formatted
 * output.
 */
#include "calc/EConvertError.h"
#include "calc/FormatMean.h"
#include "calc/MeanOfFour.h"
#include "calc/ParseInteger.h"
#include "toolkit/controls/Utf16View.h"

#include <QString>
#include <QTest>
#include <limits>

namespace {

QString Text(const std::u16string& text) {
    // The explicit size keeps NUL units inside the text; without it the conversion would stop at
    // the first one.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The outcome of ParseInteger as one comparable text: the value, or the message.
QString Outcome(const QString& text) {
    try {
        // A number never starts with an apostrophe and a refusal does, so the two kinds of outcome
        // cannot be confused. Exceptions of other types pass through and fail the test.
        return QString::number(ParseInteger(View(text)));
    } catch (const EConvertError& error) {
        return Text(error.Message());
    }
}

QString Refusal(const QString& text) {
    // The text goes in exactly as given: blanks stay and inner apostrophes are not doubled.
    return u'\'' + text + QStringLiteral("' is not a valid integer value");
}

} // namespace

class CalcTest : public QObject {
    Q_OBJECT

private slots:
    // The name pairing matters: Qt Test finds the table for parseInteger by the added "_data".
    void parseInteger_data();
    void parseInteger();
    void refusalIsConversionError();
    void programMeans_data();
    void programMeans();
    void generalFormat_data();
    void generalFormat();
};

void CalcTest::parseInteger_data() {
    // Rows must stream their values in the order and with the types of these columns.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("outcome");

    const auto accepted = [](const char* name, const QString& text, qint64 value) {
        QTest::newRow(name) << text << QString::number(value);
    };
    const auto refused = [](const char* name, const QString& text) {
        QTest::newRow(name) << text << Refusal(text);
    };

    // The message itself, spelled out.
    QTest::newRow("empty") << ""
                           << "'' is not a valid integer value";
    QTest::newRow("blanks only") << "   "
                                 << "'   ' is not a valid integer value";
    QTest::newRow("apostrophe kept") << "1'2"
                                     << "'1'2' is not a valid integer value";
    QTest::newRow("trailing blank kept") << " 4 "
                                         << "' 4 ' is not a valid integer value";
    // 5001 characters, refused only because of the last one; the message must repeat them all.
    const QString longText = QString(5000, u'7') + u'x';
    QTest::newRow("long text in full")
        << longText << u'\'' + longText + QStringLiteral("' is not a valid integer value");

    accepted("zero", "0", 0);
    accepted("zeros", "00", 0);
    accepted("minus zero", "-0", 0);
    accepted("plus zero", "+0", 0);
    accepted("minus zeros", "-00", 0);
    accepted("plain", "123", 123);
    // Read as octal, this would be 10.
    accepted("leading zero is not octal", "012", 12);
    accepted("leading blanks", "   42", 42);
    accepted("blank then sign", " -5", -5);
    accepted("plus", "+7", 7);
    accepted("minus", "-7", -7);
    // Blanks are skipped only in front of the number, and the rows below show that a tab or line
    // break does not count as a blank.
    refused("trailing blank", "42 ");
    refused("zero trailing blank", "0 ");
    refused("blank inside", "1 2");
    refused("tab first", "\t5");
    refused("line break first", "\n5");
    refused("blank after sign", "- 7");
    refused("blank sign blank", " - 5");
    refused("two minus", "--7");
    refused("plus minus", "+-7");
    refused("minus plus", "-+7");
    refused("sign after", "7-");
    refused("plus alone", "+");
    refused("minus alone", "-");

    // A prefix needs at least one digit after it.
    refused("dollar alone", "$");
    refused("x alone", "x");
    refused("X alone", "X");
    refused("0x alone", "0x");
    refused("0X alone", "0X");
    refused("minus dollar", "-$");
    accepted("$1F", "$1F", 31);
    accepted("$1f", "$1f", 31);
    accepted("x1F", "x1F", 31);
    accepted("X1f", "X1f", 31);
    accepted("0x1F", "0x1F", 31);
    accepted("0X1f", "0X1f", 31);
    accepted("plus hex", "+$10", 16);
    accepted("minus hex", "-$10", -16);
    accepted("minus x", "-x1f", -31);
    accepted("blanks plus 0x", "  +0x10", 16);
    accepted("hex upper", "$ABCDEF", 11259375);
    accepted("hex lower", "$abcdef", 11259375);
    accepted("hex mixed", "$aBcDeF", 11259375);
    accepted("hex largest positive", "$7FFFFFFF", 2147483647);
    // Hex digits fill 32 bits that are then read as a signed number, so 80000000 is the smallest
    // value and FFFFFFFF is -1. The LL suffix is there because 2147483648 does not fit a 32-bit
    // int before the minus is applied.
    accepted("hex smallest", "$80000000", -2147483648LL);
    accepted("hex all ones", "$FFFFFFFF", -1);
    accepted("minus all ones", "-$FFFFFFFF", 1);
    // Negating the smallest value wraps back to itself in 32 bits, and this is accepted rather
    // than refused.
    accepted("minus smallest wraps", "-$80000000", -2147483648LL);
    // Leading zeros do not count towards the limit of eight hex digits.
    accepted("hex leading zeros", "$000000000001", 1);
    accepted("0X leading zeros", "0X00000000FFFFFFFF", -1);
    refused("nine hex digits", "$100000000");
    refused("hex digit after eight", "$FFFFFFFF0");
    refused("hex g", "$g");
    refused("hex G", "$G");
    refused("hex blank", "$ 1");
    refused("hex sign", "$-1");
    refused("0x sign", "0x-1");
    refused("x sign", "x-1");
    // A prefix is recognised only directly after the blanks and sign. Here the leading zero makes
    // the number decimal, and '$' is no decimal digit.
    refused("dollar after zero", "0$1");
    refused("x after zeros", "00x1");
    refused("second prefix", "0x0x1");
    refused("dollar then 0x", "$0x1");

    // Decimal numbers are range-checked and do not wrap as hex ones do. The range is lopsided:
    // 2147483648 is refused, but the same digits after a minus are accepted.
    accepted("largest", "2147483647", 2147483647);
    refused("largest plus one", "2147483648");
    refused("plus largest plus one", "+2147483648");
    accepted("smallest", "-2147483648", -2147483648LL);
    refused("smallest minus one", "-2147483649");
    accepted("largest after zeros", "00000000002147483647", 2147483647);
    accepted("smallest after zeros", "-00000000002147483648", -2147483648LL);
    // Has as many digits as the largest value, so counting digits is not enough to refuse it.
    refused("ten digits over", "2147483650");
    refused("eleven digits", "21474836470");
    refused("nines", "99999999999");
    refused("huge", "99999999999999999999999");

    refused("decimal point", "1.0");
    refused("comma group", "1,000");
    refused("exponent", "1e3");
    refused("letter after", "12a");
    refused("letter before", "a12");
    // Only ASCII digits count, even though Unicode classes these characters as digits too.
    refused("full-width digits", QString::fromUtf16(u"\uFF11\uFF12"));
    refused("Arabic-Indic digits", QString::fromUtf16(u"\u0661\u0662"));
    refused("no-break space after", QString::fromUtf16(u"12\u00A0"));
    refused("no-break space before", QString::fromUtf16(u"\u00A012"));
    refused("Cyrillic", QString::fromUtf16(u"\u0430"));
    // The length of 3 is needed: without it the text would end at the NUL and become "1", which is
    // accepted.
    refused("nul inside", QString::fromUtf16(u"1\u00002", 3));
}

void CalcTest::parseInteger() {
    QFETCH(QString, text);
    QFETCH(QString, outcome);
    QCOMPARE(Outcome(text), outcome);
}

void CalcTest::refusalIsConversionError() {
    try {
        ParseInteger(u"abc");
        // Reached only if the call returns without throwing.
        QFAIL("accepted");
    } catch (const Exception& error) {
        QCOMPARE(error.ClassName(), "EConvertError");
        QVERIFY(dynamic_cast<const EConvertError*>(&error) != nullptr);
    }
}

void CalcTest::programMeans_data() {
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("mean");

    const auto row = [](const char* a, const char* b, const char* c, const char* d,
                        const char* mean) {
        // The four inputs double as the row's name, so a failure shows them directly.
        QTest::addRow("%s %s %s %s", a, b, c, d) << QStringList{a, b, c, d} << mean;
    };
    row("1", "2", "3", "4", "2.5");
    row("1", "1", "1", "1", "1");
    row("0", "0", "0", "0", "0");
    row("1", "0", "0", "0", "0.25");
    row("2", "0", "0", "0", "0.5");
    row("3", "0", "0", "0", "0.75");
    row("7", "0", "0", "0", "1.75");
    row("-1", "0", "0", "0", "-0.25");
    row("-3", "0", "0", "0", "-0.75");
    row("-10", "0", "0", "1", "-2.25");
    row("100", "200", "300", "400", "250");
    row("5", "5", "5", "6", "5.25");
    // Mixed notations: 255 + 16 + 1 - 1 = 271, and a quarter of that is 67.75.
    row("$FF", "x10", "0X1", "-1", "67.75");
    row("2147483647", "0", "0", "0", "536870911.75");
    row("-2147483647", "0", "0", "0", "-536870911.75");
    row("-2147483648", "0", "0", "0", "-536870912");
    // The sum is taken in 32 bits and wraps before the division: 2147483647 + 1 becomes
    // -2147483648, a quarter of which is -536870912. Adding in a wider type would break this row
    // and those below it.
    row("2147483647", "1", "0", "0", "-536870912");
    row("2147483647", "2147483647", "2147483647", "2147483647", "-1");
    row("-2147483648", "-2147483648", "-2147483648", "-2147483648", "0");
    // 4000000000 - 4294967296 = -294967296, and a quarter of that is -73741824.
    row("1000000000", "1000000000", "1000000000", "1000000000", "-73741824");
    row("-2147483648", "-1", "0", "0", "536870911.75");
}

void CalcTest::programMeans() {
    QFETCH(QStringList, boxes);
    QFETCH(QString, mean);
    const double value = MeanOfFour(ParseInteger(View(boxes[0])), ParseInteger(View(boxes[1])),
                                    ParseInteger(View(boxes[2])), ParseInteger(View(boxes[3])));
    QCOMPARE(Text(FormatMean(value, u".")), mean);
    // replace() changes the string in place, so it works on a copy of the expected text.
    QCOMPARE(Text(FormatMean(value, u",")), QString(mean).replace(u'.', u','));
}

void CalcTest::generalFormat_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");

    const auto row = [](const char* name, double value, const char* text) {
        QTest::newRow(name) << value << "." << text;
    };
    row("zero", 0.0, "0");
    row("negative zero", -0.0, "0");
    row("one", 1.0, "1");
    row("integer padded with zeros", 1200.0, "1200");
    row("largest fixed", 999999999999999.0, "999999999999999");
    row("fixed up to E 15", 123456789012345.6, "123456789012346");
    // E in the row names is the exponent when the value is written as 0.1 times a power of ten:
    // 1e15 is 0.1E16, and 0.0001 is 0.1E-3. Values with E from -3 to 15 stay in fixed notation.
    row("E 16 goes scientific", 1e15, "1E15");
    row("scientific with digits", 1234567890123456.0, "1.23456789012346E15");
    row("18 digits", 123456789012345678.0, "1.23456789012346E17");
    // Rounding to 15 digits carries this up to 1E15, so the notation has to be chosen after
    // rounding. The next row carries too, but stays within 15 digits and remains fixed.
    row("carry past first digit", 999999999999999.5, "1E15");
    row("carry stays fixed", 99999999999999.95, "100000000000000");
    row("carry in fraction", 0.99999999999999999, "1");
    row("carry inside", 1.23999999999999999e-2, "0.0124");
    row("E -3 stays fixed", 0.0001, "0.0001");
    row("E -3 with digits", 0.000123456, "0.000123456");
    row("E -4 goes scientific", 0.00001, "1E-5");
    row("scientific negative exponent", 0.0000123, "1.23E-5");
    row("carry lifts E -4 to fixed", 0.0000999999999999999999, "0.0001");
    row("rounds at 15th digit", 0.1 + 0.2, "0.3");
    row("one third", 1.0 / 3.0, "0.333333333333333");
    row("two thirds rounds up", 2.0 / 3.0, "0.666666666666667");
    // The nearest double is slightly below the literal, at about .909584999, so a single rounding
    // to 15 digits would end in 90958. The expected 90959 needs a first rounding to more digits,
    // such as 17, which gives .9095850, and then one to 15.
    row("rounds twice, not once", 2898168112.909585, "2898168112.90959");
    row("rounds twice, small", 0.1722716851215155, "0.172271685121516");
    row("negative fixed", -2.5, "-2.5");
    row("negative small", -0.00001, "-1E-5");
    row("negative large", -1e300, "-1E300");
    row("largest double", 1.7976931348623157e308, "1.79769313486232E308");
    // The 15 digits are 2.22507385850720, and the trailing zero is dropped.
    row("smallest normal", 2.2250738585072014e-308, "2.2250738585072E-308");
    row("smallest subnormal", 4.9406564584124654e-324, "4.94065645841247E-324");
    row("infinity", std::numeric_limits<double>::infinity(), "INF");
    row("negative infinity", -std::numeric_limits<double>::infinity(), "-INF");
    row("not a number", std::numeric_limits<double>::quiet_NaN(), "NAN");
    // The sign of a NaN is not shown, unlike that of an infinity.
    row("negative not a number", -std::numeric_limits<double>::quiet_NaN(), "NAN");

    QTest::newRow("comma") << -0.25 << ","
                           << "-0,25";
    QTest::newRow("Arabic separator")
        << 2.5 << QString::fromUtf16(u"\u066B") << QString::fromUtf16(u"2\u066B5");
    // This separator is a surrogate pair, so code that takes just one UTF-16 unit would split it.
    QTest::newRow("two-unit separator")
        << 1.5e-7 << QString::fromUtf16(u"\U0001D7CE") << QString::fromUtf16(u"1\U0001D7CE5E-7");
    QTest::newRow("separator unused") << 250.0 << ","
                                      << "250";
}

void CalcTest::generalFormat() {
    QFETCH(double, value);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(Text(FormatMean(value, View(separator))), text);
}

// No application object is created; the functions under test are called directly, without an event
// loop.
QTEST_APPLESS_MAIN(CalcTest)
#include "CalcTest.moc"
