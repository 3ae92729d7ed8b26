// The application frame: the title, the error report and its box, and the
// texts for errors before and during the loop.
#include "app/DeriveTitle.h"
#include "app/ErrorText.h"
#include "base/EAbort.h"
#include "tests/support/FrameTestMain.h"
#include "tests/support/ModalBoxWatcher.h"
#include "tests/support/ModuleName.h"
#include "toolkit/controls/ErrorBoundary.h"
#include "toolkit/controls/TButton.h"

#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Checks the title and the error texts against tables, and the error box by making it appear. An
// exception from a button's click handler, or from a function given to ErrorBoundary::RunGuarded,
// has to end up as a message box; a ModalBoxWatcher records that box and closes it so that the
// test can go on. The watcher therefore has to exist before the error is raised. FailingWindow
// supplies the failing handler and counts its runs, so a test can tell a second report from a
// second run. Thrower gives the exceptions a class name that the start-up text can be compared
// with.
class Thrower : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EThrower"; }
};

// A window with an edit and a button whose click handler fails.
struct FailingWindow {
    // Declared first because the initialisers below pass its address as the parent; members are
    // set up in declaration order. The window also deletes both children, so the raw pointers need
    // no delete.
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    TButton* button = new TButton(&window);
    int clicks = 0;

    FailingWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        // The handler captures this, so it may run only while this FailingWindow lives. It changes
        // the counter and the edit before it throws, which lets a test see that the handler ran
        // and that its work is not rolled back.
        button->OnClick = [this](QObject*) {
            ++clicks;
            edit->setText(QStringLiteral("changed before the error"));
            throw Thrower(u"handler failed");
        };
        window.show();
        window.activateWindow();
        // Focus and active-window checks depend on activation, which the window system grants some
        // time after the request. A timeout only warns, so tests that need no focus can still
        // pass.
        if (!QTest::qWaitForWindowActive(&window)) {
            qWarning("window did not become active");
        }
    }
};

} // namespace

class FrameTest : public QObject {
    Q_OBJECT
private slots:
    void programIconNeedsNoImagePlugin();
    void title_data();
    void title();
    void errorBoxText_data();
    void errorBoxText();
    void startupFailureText_data();
    void startupFailureText();
    void startupFailureNamesTheRaisingModule();
    void handlerErrorIsReportedOnceAndLoopGoesOn_data();
    void handlerErrorIsReportedOnceAndLoopGoesOn();
    void boxBlocksInputToTheWindow();
    void noReportStartsWhileABoxIsUp();
    void abortIsSilent();
    void foreignErrorIsReported();
    void outOfMemoryIsReported();
};

// The frame gives the program its icon from pixels built into it, so no image
// format plugin is loaded at start; the icon is the 32 x 32 picture of
// assets/mean.png, which shows the same picture as assets/mean.ico.
void FrameTest::programIconNeedsNoImagePlugin() {
#ifdef __linux__
    // Linux lists here the files mapped into the process, loaded plugins included. The look comes
    // before the PNG below is decoded, since decoding an image may itself load plugins.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY2(!maps.readAll().contains("/imageformats/"), "an image format plugin is loaded");
#endif
    const QIcon icon = QApplication::windowIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    const QImage shown =
        icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);

    QFile file(QStringLiteral(MEAN_ASSETS_DIR "/mean.png"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QImage expected;
    QVERIFY(expected.loadFromData(file.readAll(), "PNG"));
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // A fully transparent pixel may carry any colour, or lose it in conversion, so both
            // sides count it as 0: 0x00FF0000 and 0x00000000 are equal here, while 0xFFFF0000
            // keeps its value.
            const QRgb want = qAlpha(expected.pixel(x, y)) == 0 ? 0u : expected.pixel(x, y);
            const QRgb got = qAlpha(shown.pixel(x, y)) == 0 ? 0u : shown.pixel(x, y);
            QVERIFY2(got == want, qPrintable(QString("at %1,%2").arg(x).arg(y)));
        }
    }
}

// The rows together give the rule: drop the folder, cut at the first full stop, keep the first
// letter and lower the rest. /opt/MEAN.EXE goes to MEAN.EXE, then MEAN, then Mean.
void FrameTest::title_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("build program") << "/work/main/build/mean"
                                   << "mean";
    QTest::newRow("upper case keeps the first letter") << "/opt/MEAN.EXE"
                                                       << "Mean";
    QTest::newRow("cut at the first full stop") << "/usr/bin/my.calc.exe"
                                                << "my";
    QTest::newRow("leading full stop gives nothing") << "/home/u/.hidden"
                                                     << "";
    QTest::newRow("no folder") << "Program"
                               << "Program";
    QTest::newRow("backslash is a file name character here") << "/tmp/A\\B.x"
                                                             << "A\\b";
    QTest::newRow("folder with full stops") << "/home/a.b/Tool.bin"
                                            << "Tool";
    QTest::newRow("Cyrillic lower case")
        << QString::fromUtf16(u"/p/ПРОГРАМА") << QString::fromUtf16(u"Програма");
    QTest::newRow("at most 255 characters")
        << "/x/" + QString(300, u'A') << "A" + QString(254, u'a');
}

void FrameTest::title() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    const std::u16string derived = DeriveTitle(path.toStdU16String(), u'/');
    QCOMPARE(QString::fromStdU16String(derived), title);
}

// The last character decides. In these rows codes up to 46 stay as they are, tab (9), space (32),
// minus (45) and full stop (46) among them, and higher ones get a full stop, as slash (47) and
// colon (58) do. An empty message has no last character and stays empty.
void FrameTest::errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "'abc' is not a valid integer value"
                            << "'abc' is not a valid integer value.";
    QTest::newRow("digit") << "JPEG error #42"
                           << "JPEG error #42.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation mark") << "Stop!"
                                      << "Stop!";
    QTest::newRow("closing parenthesis") << "(x)"
                                         << "(x)";
    QTest::newRow("space") << "trailing "
                           << "trailing ";
    QTest::newRow("minus, code 45") << "a-"
                                    << "a-";
    QTest::newRow("slash, code 47") << "a/"
                                    << "a/.";
    QTest::newRow("colon") << "a:"
                           << "a:.";
    QTest::newRow("control character") << "a\t"
                                       << "a\t";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("Cyrillic") << QString::fromUtf16(u"Помилка") << QString::fromUtf16(u"Помилка.");
}

void FrameTest::errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorText::ForErrorBox(message.toStdU16String()), shown);
}

// In these rows only a full stop at the end holds back another, so 'Bad!' becomes 'Bad!.' although
// the error box leaves an exclamation mark alone. An empty message gets none, which leaves two
// line ends in a row.
void FrameTest::startupFailureText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("tail");
    QTest::newRow("gets a full stop") << "Stream read error"
                                      << "\nStream read error.\n";
    QTest::newRow("already has one") << "Bad."
                                     << "\nBad.\n";
    QTest::newRow("exclamation mark still gets one") << "Bad!"
                                                     << "\nBad!.\n";
    QTest::newRow("empty message") << ""
                                   << "\n\n";
}

void FrameTest::startupFailureText() {
    QFETCH(QString, message);
    QFETCH(QString, tail);
    const QString text = ErrorText::ForStartupFailure(Thrower(message.toStdU16String()));
    QVERIFY2(text.startsWith(QStringLiteral("Exception EThrower in module ")), qPrintable(text));
    QVERIFY2(text.endsWith(tail), qPrintable(text));
}

void FrameTest::startupFailureNamesTheRaisingModule() {
    const QString text = ErrorText::ForStartupFailure(Thrower(u"x"));
    // The eight hex digits are captured(1) only while ModuleNamePattern brings no capturing group
    // of its own.
    const QRegularExpression form(QStringLiteral("^Exception EThrower in module ") +
                                  ModuleNamePattern(QStringLiteral("frame_test")) +
                                  QStringLiteral(" at ([0-9A-F]{8})\\.\\nx\\.\\n$"));
    const QRegularExpressionMatch match = form.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    // The offset lies inside this program's code, which this function is part of.
    QVERIFY(match.captured(1) != QStringLiteral("00000000"));
}

void FrameTest::handlerErrorIsReportedOnceAndLoopGoesOn_data() {
    QTest::addColumn<int>("closingKey");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("OK button") << 0;
}

void FrameTest::handlerErrorIsReportedOnceAndLoopGoesOn() {
    QFETCH(int, closingKey);
    FailingWindow failing;
    // The focus starts in the edit so that finding it on the button later shows that the mouse
    // press moved it and the box gave it back.
    failing.edit->setFocus(Qt::OtherFocusReason);
    ModalBoxWatcher watcher(closingKey);
    QTest::mouseClick(failing.button, Qt::LeftButton);
    QTRY_COMPARE(watcher.Boxes().size(), 1);
    const ModalBoxWatcher::Seen& box = watcher.Boxes().first();
    QCOMPARE(box.caption, TApplication::Instance()->Title());
    QCOMPARE(box.caption, QStringLiteral("frame_test"));
    QCOMPARE(box.text, QStringLiteral("handler failed."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.applicationModal);
    QCOMPARE(failing.clicks, 1);
    // What the handler changed before failing stays changed.
    QCOMPARE(failing.edit->text(), QStringLiteral("changed before the error"));
    // The window is active again, with the focus where the press left it.
    QTRY_COMPARE(QApplication::activeWindow(), &failing.window);
    QCOMPARE(QApplication::focusWidget(), failing.button);
    QVERIFY(!failing.button->isDown());

    // No limit on the number of errors, each reported once.
    QTest::keyClick(failing.button, Qt::Key_Space);
    QTRY_COMPARE(watcher.Boxes().size(), 2);
    QCOMPARE(failing.clicks, 2);
    // The count has already reached 2; the wait gives a late duplicate time to appear before it is
    // compared again.
    QTest::qWait(50);
    QCOMPARE(watcher.Boxes().size(), 2);
}

void FrameTest::boxBlocksInputToTheWindow() {
    FailingWindow failing;
    failing.edit->setFocus(Qt::OtherFocusReason);
    QWindow* window = failing.window.windowHandle();
    const QPoint onButton = failing.button->mapTo(&failing.window, failing.button->rect().center());
    // Input arrives as the window system delivers it, which is where modality applies.
    ModalBoxWatcher watcher(Qt::Key_Return, [&](QMessageBox* box) {
        // Input goes in during the first box only. If it got through, the click would bring up
        // another box, and sending it again there would repeat without end.
        if (box->isVisible() && watcher.Boxes().size() == 1) {
            QTest::keyClick(window, Qt::Key_Z);
            QTest::mouseClick(window, Qt::LeftButton, {}, onButton);
        }
    });
    // click() leaves the focus in the edit, unlike a mouse press, so a Z that got past the box
    // would show up in the edit's text.
    failing.button->click();
    QTRY_COMPARE(watcher.Boxes().size(), 1);
    QTest::qWait(50);
    QCOMPARE(watcher.Boxes().size(), 1);
    QCOMPARE(failing.clicks, 1);
    QCOMPARE(failing.edit->text(), QStringLiteral("changed before the error"));
}

void FrameTest::noReportStartsWhileABoxIsUp() {
    FailingWindow failing;
    // -1 cannot be a count, so the comparison with 1 also fails if the callback never ran.
    int boxesWhileFirstUp = -1;
    ModalBoxWatcher watcher(Qt::Key_Return, [&](QMessageBox*) {
        // The callback runs for the second box too; without this return it would raise a further
        // error there and the boxes would not end.
        if (watcher.Boxes().size() != 1) {
            return;
        }
        // A click that reaches the button by another way than the mouse and the
        // keys (a screen reader's action) runs no handler.
        failing.button->click();
        // An error from elsewhere waits for the box to close.
        ErrorBoundary::RunGuarded([] { throw Thrower(u"meanwhile"); });
        boxesWhileFirstUp = int(watcher.Boxes().size());
    });
    failing.button->click();
    QTRY_COMPARE(watcher.Boxes().size(), 2);
    QCOMPARE(boxesWhileFirstUp, 1);
    QCOMPARE(failing.clicks, 1);
    QCOMPARE(watcher.Boxes().at(0).text, QStringLiteral("handler failed."));
    QCOMPARE(watcher.Boxes().at(1).text, QStringLiteral("meanwhile."));
    QTest::qWait(50);
    QCOMPARE(watcher.Boxes().size(), 2);
    QTRY_COMPARE(QApplication::activeWindow(), &failing.window);
}

void FrameTest::abortIsSilent() {
    ModalBoxWatcher watcher;
    ErrorBoundary::RunGuarded([] { throw EAbort(); });
    // No box can be awaited here, so the test gives one time to appear and then checks that none
    // did.
    QTest::qWait(50);
    QVERIFY(watcher.Boxes().isEmpty());
}

void FrameTest::foreignErrorIsReported() {
    ModalBoxWatcher watcher;
    ErrorBoundary::RunGuarded([] { throw std::runtime_error("out of room"); });
    // Compared without waiting: with no other box up, RunGuarded has to return only after its box
    // has been shown and recorded.
    QCOMPARE(watcher.Boxes().size(), 1);
    QCOMPARE(watcher.Boxes().first().text, QStringLiteral("out of room."));
}

void FrameTest::outOfMemoryIsReported() {
    ModalBoxWatcher watcher;
    ErrorBoundary::RunGuarded([] { throw std::bad_alloc(); });
    QCOMPARE(watcher.Boxes().size(), 1);
    // The text of what() for bad_alloc differs between standard libraries, so a fixed message is
    // expected in its place.
    QCOMPARE(watcher.Boxes().first().text, QStringLiteral("Out of memory."));
}

MEAN_FRAME_TEST_MAIN(FrameTest)
#include "FrameTest.moc"
