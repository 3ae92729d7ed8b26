// The error box with texts of every length: all of the text can be seen, in a
// box that fits the screen, and the box is otherwise the same.
#include "app/ErrorBox.h"
#include "tests/support/FrameTestMain.h"
#include "tests/support/ModalBoxWatcher.h"

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

QString ConversionMessage(const QString& entry) {
    return QStringLiteral("'%1' is not a valid integer value.").arg(entry);
}

struct Shown {
    QString text;
    QRect geometry;
    QRect available;
    QSize label;
    bool labelInBox = false;
    bool scrolls = false;
    int scrollRange = 0;
    int viewportHeight = 0;
    int lineWidth = 0;
    int lineHeight = 0;
    int textAdvance = 0;
    bool lastLineInked = false;
};

// Whether the last line of a label holds any dark (text) pixel; only that
// line is drawn, as a long text's label is far taller than any picture.
bool BottomLineHasInk(QLabel* label, int lineHeight) {
    const int top = std::max(0, label->height() - lineHeight);
    const QImage image =
        label->grab(QRect(0, top, label->width(), label->height() - top)).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 96) {
                return true;
            }
        }
    }
    return false;
}

Shown Record(QMessageBox* box) {
    Shown shown;
    shown.text = box->text();
    shown.geometry = box->frameGeometry();
    shown.available = box->screen()->availableGeometry();
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr) {
        return shown;
    }
    shown.label = label->size();
    shown.labelInBox = label->parentWidget() == box;
    const QFontMetrics metrics(label->font());
    shown.lineHeight = metrics.height();
    shown.textAdvance = metrics.horizontalAdvance(shown.text);
    shown.lastLineInked = BottomLineHasInk(label, metrics.height());
    if (auto* scroller = box->findChild<QScrollArea*>()) {
        shown.lineWidth = scroller->viewport()->width();
        shown.viewportHeight = scroller->viewport()->height();
        shown.scrolls = scroller->verticalScrollBar()->isVisible();
        shown.scrollRange = scroller->verticalScrollBar()->maximum();
    } else {
        shown.lineWidth = label->width();
        shown.viewportHeight = label->height();
    }
    return shown;
}

} // namespace

class ErrorBoxTest : public QObject {
    Q_OBJECT
private slots:
    void wholeTextVisible_data();
    void wholeTextVisible();
    void shortTextKeepsQtsBox();
    void ordinaryTextsLookAsInQtsBox_data();
    void ordinaryTextsLookAsInQtsBox();
};

void ErrorBoxTest::wholeTextVisible_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("closingKey");
    QTest::addColumn<bool>("taller");
    QTest::newRow("30,000 digits, Enter")
        << ConversionMessage(QString(30000, u'9')) << int(Qt::Key_Return) << true;
    QTest::newRow("30,000 letters, Esc")
        << ConversionMessage(QString(30000, u'x')) << int(Qt::Key_Escape) << true;
    QTest::newRow("30,000 characters in short words, OK")
        << ConversionMessage(QStringLiteral("12 ").repeated(10000)) << 0 << true;
    QTest::newRow("one word wider than the screen")
        << ConversionMessage(QString(400, u'7')) << int(Qt::Key_Return) << false;
    // Far more than a screen shows: laid out once, in the time a few
    // layouts of the text take (breaking a word line by line as Qt itself
    // does would take hours here; the benchmark measures it).
    QTest::newRow("2 MiB of digits, Enter")
        << ConversionMessage(QString(2 << 20, u'7')) << int(Qt::Key_Return) << true;
    QTest::newRow("100,000 characters in short words, Esc")
        << ConversionMessage(QStringLiteral("1 23 ").repeated(20000)) << int(Qt::Key_Escape)
        << true;
    QTest::newRow("short words, then a word wider than the screen, OK")
        << ConversionMessage(QStringLiteral("12 ").repeated(10000) + QString(30000, u'8')) << 0
        << true;
}

void ErrorBoxTest::wholeTextVisible() {
    QFETCH(QString, text);
    QFETCH(int, closingKey);
    QFETCH(bool, taller);
    Shown shown;
    ModalBoxWatcher watcher(closingKey, [&](QMessageBox* box) { shown = Record(box); });
    ShowErrorBox(QStringLiteral("mean"), text, nullptr);
    QCOMPARE(watcher.Boxes().size(), 1);
    const ModalBoxWatcher::Seen& box = watcher.Boxes().first();
    QCOMPARE(box.caption, QStringLiteral("mean"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.applicationModal);

    QCOMPARE(shown.text, text);
    QVERIFY2(shown.available.contains(shown.geometry),
             qPrintable(QStringLiteral("box %1,%2 %3x%4 on a screen of %5x%6")
                            .arg(shown.geometry.x())
                            .arg(shown.geometry.y())
                            .arg(shown.geometry.width())
                            .arg(shown.geometry.height())
                            .arg(shown.available.width())
                            .arg(shown.available.height())));
    // No line runs past what can be seen: the text takes at least as many
    // lines as its length needs at the visible width, and the last one is drawn.
    QVERIFY(shown.label.width() <= shown.lineWidth);
    const int lines = (shown.textAdvance + shown.lineWidth - 1) / shown.lineWidth;
    QVERIFY2(
        shown.label.height() >= lines * shown.lineHeight,
        qPrintable(QStringLiteral("%1 px high for %2 lines").arg(shown.label.height()).arg(lines)));
    QVERIFY(shown.lastLineInked);
    // A text taller than the screen scrolls through all of it.
    QCOMPARE(shown.scrolls, taller);
    if (taller) {
        QCOMPARE(shown.scrollRange, shown.label.height() - shown.viewportHeight);
    } else {
        QVERIFY(shown.label.height() <= shown.viewportHeight);
    }
}

void ErrorBoxTest::shortTextKeepsQtsBox() {
    Shown shown;
    ModalBoxWatcher watcher(Qt::Key_Return, [&](QMessageBox* box) { shown = Record(box); });
    const QString text = ConversionMessage(QStringLiteral("abc"));
    ShowErrorBox(QStringLiteral("mean"), text, nullptr);
    QCOMPARE(watcher.Boxes().size(), 1);
    QCOMPARE(shown.text, text);
    QVERIFY(shown.labelInBox);
    QVERIFY(!shown.scrolls);
    QVERIFY(shown.lastLineInked);
}

void ErrorBoxTest::ordinaryTextsLookAsInQtsBox_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("a word") << ConversionMessage(QStringLiteral("abc"));
    QTest::newRow("empty") << QString();
    QTest::newRow("two lines") << QStringLiteral("first line\nsecond line.");
    QTest::newRow("2,000 characters in short words")
        << ConversionMessage(QStringLiteral("12 ").repeated(667));
}

namespace {
// Once OK has the focus (and draws its focus frame), as the box stays.
void GrabSettled(QMessageBox* box, QImage& look) {
    QTRY_VERIFY_WITH_TIMEOUT(box->buttons().first()->hasFocus(), 5000);
    QApplication::processEvents();
    look = box->grab().toImage();
}
} // namespace

// Pixel for pixel: the box changes nothing for a text that fits.
void ErrorBoxTest::ordinaryTextsLookAsInQtsBox() {
    QFETCH(QString, text);
    QImage ours;
    QImage qts;
    {
        ModalBoxWatcher watcher(Qt::Key_Return, [&](QMessageBox* box) { GrabSettled(box, ours); });
        ShowErrorBox(QStringLiteral("mean"), text, nullptr);
    }
    {
        ModalBoxWatcher watcher(Qt::Key_Return, [&](QMessageBox* box) { GrabSettled(box, qts); });
        QMessageBox box(QMessageBox::Critical, QStringLiteral("mean"), QString(), QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        box.exec();
    }
    QVERIFY(!ours.isNull());
    QCOMPARE(ours, qts);
}

MEAN_FRAME_TEST_MAIN(ErrorBoxTest)
#include "ErrorBoxTest.moc"
