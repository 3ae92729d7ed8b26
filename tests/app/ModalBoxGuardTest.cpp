// While the error box is up, a close request of the windowing system to the
// window it blocks is refused (a Wayland compositor's close reaches
// QWindow::close, past Qt's own check), and the box itself still closes.
#include "app/ErrorBox.h"
#include "tests/support/FrameTestMain.h"
#include "tests/support/ModalBoxWatcher.h"

#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

class ModalBoxGuardTest : public QObject {
    Q_OBJECT
private slots:
    void blockedWindowRefusesCloseRequests();
    void boxTakesItsOwnCloseRequest();
};

void ModalBoxGuardTest::blockedWindowRefusesCloseRequests() {
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    bool closedWhileBlocked = true;
    ModalBoxWatcher watcher(
        Qt::Key_Return, [&](QMessageBox*) { closedWhileBlocked = owner.windowHandle()->close(); });
    ShowErrorBox(QStringLiteral("mean"), QStringLiteral("text"), &owner);
    QCOMPARE(watcher.Boxes().size(), 1);
    QVERIFY(!closedWhileBlocked);
    QVERIFY(owner.isVisible());
    // Once the box is gone the window closes as before.
    QVERIFY(owner.windowHandle()->close());
    QVERIFY(!owner.isVisible());
}

void ModalBoxGuardTest::boxTakesItsOwnCloseRequest() {
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    bool boxClosed = false;
    QPointer<QMessageBox> shownBox;
    ModalBoxWatcher watcher(Qt::Key_Return, [&](QMessageBox* box) {
        shownBox = box;
        boxClosed = box->windowHandle()->close();
    });
    ShowErrorBox(QStringLiteral("mean"), QStringLiteral("text"), &owner);
    QCOMPARE(watcher.Boxes().size(), 1);
    QVERIFY(boxClosed);
    QVERIFY(shownBox.isNull() || !shownBox->isVisible());
    QVERIFY(owner.isVisible());
}

MEAN_FRAME_TEST_MAIN(ModalBoxGuardTest)

#include "ModalBoxGuardTest.moc"
