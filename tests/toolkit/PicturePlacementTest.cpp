// Where a box draws its picture, against an exact model of extended-precision
// rounding: the aspect ratio is a double, each product or quotient of it with a
// box side is rounded once to a 64-bit significand and then truncated.
#include "toolkit/pictures/ExtendedTrunc.h"
#include "toolkit/pictures/FitPictureRect.h"

#include <QRect>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

using Wide = unsigned __int128;

// A positive finite double as the exact fraction numerator / 2^shift (or times
// 2^-shift when shift is negative).
struct ExactDouble {
    std::uint64_t numerator;
    int shift;
};

ExactDouble Exact(double x) {
    int exponent = 0;
    const double fraction = std::frexp(x, &exponent);
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 53)), 53 - exponent};
}

int BitLength(Wide value) {
    int length = 0;
    while (value != 0) {
        value >>= 1;
        ++length;
    }
    return length;
}

// trunc of numerator / denominator after rounding it to nearest, ties to even,
// on a 64-bit significand. The whole part n rounds up to m = n + 1 only when the
// value lies within half the gap below m; the gap below m < 2^32 is
// 2^(bits of m - 64), or half that when m is a power of two.
int roundingsAcrossWholeNumbers = 0;

std::int64_t RoundedTrunc(Wide numerator, Wide denominator) {
    const Wide whole = numerator / denominator;
    const Wide remainder = numerator % denominator;
    if (whole >= (Wide(1) << 32)) {
        return std::int64_t(1) << 32;
    }
    if (remainder == 0) {
        return static_cast<std::int64_t>(whole);
    }
    const Wide m = whole + 1;
    const bool powerOfTwo = (m & (m - 1)) == 0;
    const int halfGapShift = (powerOfTwo ? 66 : 65) - BitLength(m);
    const bool roundsUp = denominator - remainder <= (denominator >> halfGapShift);
    roundingsAcrossWholeNumbers += roundsUp ? 1 : 0;
    return static_cast<std::int64_t>(roundsUp ? m : whole);
}

int Signed(bool negative, std::int64_t magnitude) {
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

Wide Magnitude(int n) {
    return static_cast<Wide>(n < 0 ? -static_cast<std::int64_t>(n) : n);
}

// For 2^-40 <= x <= 2^40, where every fraction below fits 128 bits.
int ModelProduct(int n, double x) {
    const ExactDouble a = Exact(x);
    const Wide numerator = Magnitude(n) * a.numerator;
    const std::int64_t magnitude = a.shift >= 0 ? RoundedTrunc(numerator, Wide(1) << a.shift)
                                                : RoundedTrunc(numerator << -a.shift, 1);
    return Signed(n < 0, magnitude);
}

int ModelQuotient(int n, double x) {
    const ExactDouble a = Exact(x);
    const std::int64_t magnitude = a.shift >= 0
                                       ? RoundedTrunc(Magnitude(n) << a.shift, a.numerator)
                                       : RoundedTrunc(Magnitude(n), Wide(a.numerator) << -a.shift);
    return Signed(n < 0, magnitude);
}

// The placement rule with the model's arithmetic, for proportional boxes.
QRect ModelFit(int w, int h, int cw, int ch) {
    if (w > cw || h > ch) {
        const double a = static_cast<double>(w) / h;
        if (w > h) {
            w = cw;
            h = ModelQuotient(cw, a);
            if (h > ch) {
                h = ch;
                w = ModelProduct(ch, a);
            }
        } else {
            h = ch;
            w = ModelProduct(ch, a);
            if (w > cw) {
                w = cw;
                h = ModelQuotient(cw, a);
            }
        }
    }
    return QRect(0, 0, w, h);
}

// x such that n × x lies 2^-53 below a whole number: a double holding
// the odd number n's inverse, negated, modulo 2^53.
double JustBelowWholeFactor(int n) {
    std::uint64_t inverse = 1;
    for (int i = 0; i < 6; ++i) {
        inverse *= 2 - static_cast<std::uint64_t>(n) * inverse;
    }
    const std::uint64_t mask = (std::uint64_t(1) << 53) - 1;
    return std::ldexp(static_cast<double>((0 - inverse) & mask), -53);
}

} // namespace

class PicturePlacementTest : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void placementSweep();
    void roundingNearWholeNumbers_data();
    void roundingNearWholeNumbers();
    void roundingSweep();
};

void PicturePlacementTest::placement_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QRect>("expected");

    // 3 × 2/3 lies just below 2 (double precision rounds it to exactly 2).
    QTest::newRow("200x300 into 2x3") << QSize(200, 300) << QSize(2, 3) << QRect(0, 0, 1, 3);
    QTest::newRow("the window's tall boxes")
        << QSize(200, 300) << QSize(100, 153) << QRect(0, 0, 100, 150);
    QTest::newRow("the window's wide box")
        << QSize(1600, 1200) << QSize(100, 97) << QRect(0, 0, 100, 75);
    // A line height of 11 scales the tall boxes to 85 x 129 and the wide one to 85 x 82;
    // 129 x 2/3 lies just below 86, so the height stays 129.
    QTest::newRow("200x300 into 85x129, tall box at line height 11")
        << QSize(200, 300) << QSize(85, 129) << QRect(0, 0, 85, 129);
    QTest::newRow("wide box at line height 11")
        << QSize(1600, 1200) << QSize(85, 82) << QRect(0, 0, 85, 63);
    QTest::newRow("square") << QSize(300, 300) << QSize(100, 153) << QRect(0, 0, 100, 100);
    QTest::newRow("fits") << QSize(50, 40) << QSize(100, 97) << QRect(0, 0, 50, 40);
}

void PicturePlacementTest::placement() {
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QRect, expected);

    QCOMPARE(ModelFit(picture.width(), picture.height(), box.width(), box.height()), expected);
    QCOMPARE(FitPictureRect(picture.width(), picture.height(), box.width(), box.height(), false,
                            true, false),
             expected);
}

void PicturePlacementTest::placementSweep() {
    // Pictures of the common ratios and a few odd ones, into every box up to 160 x 160.
    const QSize pictures[] = {{200, 300},   {300, 200},   {1600, 1200}, {1200, 1600}, {640, 480},
                              {1920, 1080}, {1080, 1920}, {7, 3},       {3, 7},       {999, 1000},
                              {1000, 999},  {1, 1000},    {1000, 1}};
    for (const QSize& picture : pictures) {
        for (int cw = 1; cw <= 160; ++cw) {
            for (int ch = 1; ch <= 160; ++ch) {
                const QRect model = ModelFit(picture.width(), picture.height(), cw, ch);
                const QRect fitted =
                    FitPictureRect(picture.width(), picture.height(), cw, ch, false, true, false);
                if (fitted != model) {
                    QFAIL(qPrintable(QStringLiteral("%1x%2 into %3x%4")
                                         .arg(picture.width())
                                         .arg(picture.height())
                                         .arg(cw)
                                         .arg(ch)));
                }
            }
        }
    }
}

void PicturePlacementTest::roundingNearWholeNumbers_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("product");

    const double twoThirds = 2.0 / 3.0;
    QTest::newRow("3 x 2/3") << 3 << twoThirds << 1;
    QTest::newRow("153 x 2/3") << 153 << twoThirds << 101;
    QTest::newRow("-153 x 2/3") << -153 << twoThirds << -101;
    // 2^-53 below a whole number: the extended rounding reaches it from 2^12 on.
    QTest::newRow("2^-53 below 2045") << 2049 << JustBelowWholeFactor(2049) << 2044;
    QTest::newRow("2^-53 below 4096") << 8191 << JustBelowWholeFactor(8191) << 4096;
    QTest::newRow("2^-53 below 628384") << 1000001 << JustBelowWholeFactor(1000001) << 628384;
    QTest::newRow("largest") << std::numeric_limits<int>::max() << 1.0
                             << std::numeric_limits<int>::max();
    QTest::newRow("smallest") << std::numeric_limits<int>::min() << 1.0
                              << std::numeric_limits<int>::min();
    QTest::newRow("beyond the range") << 2000000000 << 1.5 << std::numeric_limits<int>::max();
    QTest::newRow("below the range") << -2000000000 << 1.5 << std::numeric_limits<int>::min();
}

void PicturePlacementTest::roundingNearWholeNumbers() {
    QFETCH(int, n);
    QFETCH(double, x);
    QFETCH(int, product);

    QCOMPARE(ModelProduct(n, x), product);
    QCOMPARE(ExtendedTrunc::Product(n, x), product);
    QCOMPARE(ExtendedTrunc::CorrectedProduct(n, x), product);
    QCOMPARE(ExtendedTrunc::Quotient(n, 1.0 / x), ModelQuotient(n, 1.0 / x));
    QCOMPARE(ExtendedTrunc::CorrectedQuotient(n, 1.0 / x), ModelQuotient(n, 1.0 / x));
}

void PicturePlacementTest::roundingSweep() {
    // Random sides and ratios, and quotients built to lie just below whole numbers:
    // c / RN(c / m) is within 2^-53 of m, and a few of those come within the half gap.
    std::mt19937_64 random(20261221);
    std::uniform_int_distribution<int> side(-100000, 2000000);
    std::uniform_int_distribution<int> ratioPart(1, 1 << 20);
    int nearWhole = 0;
    roundingsAcrossWholeNumbers = 0;
    for (int i = 0; i < 400000; ++i) {
        const int n = side(random);
        const double x = i % 2 == 0 ? static_cast<double>(ratioPart(random)) / ratioPart(random)
                                    : n / static_cast<double>(side(random) | 1);
        if (!(x > std::ldexp(1.0, -40) && x < std::ldexp(1.0, 40))) {
            continue;
        }
        const int product = ModelProduct(n, x);
        const int quotient = ModelQuotient(n, x);
        const double doubleQuotient = std::trunc(n / x);
        nearWhole +=
            std::fabs(doubleQuotient) < 2147483647.0 && quotient != static_cast<int>(doubleQuotient)
                ? 1
                : 0;
        if (ExtendedTrunc::Product(n, x) != product ||
            ExtendedTrunc::CorrectedProduct(n, x) != product ||
            ExtendedTrunc::Quotient(n, x) != quotient ||
            ExtendedTrunc::CorrectedQuotient(n, x) != quotient) {
            QFAIL(qPrintable(QStringLiteral("n %1, x %2").arg(n).arg(x, 0, 'g', 17)));
        }
    }
    qInfo("%d quotients where double rounding gives another whole part, %d extended roundings "
          "up to a whole number",
          nearWhole, roundingsAcrossWholeNumbers);
    QVERIFY(roundingsAcrossWholeNumbers > 0);
}

QTEST_APPLESS_MAIN(PicturePlacementTest)
#include "PicturePlacementTest.moc"
