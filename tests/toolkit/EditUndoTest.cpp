// An edit's undo goes back one change, the last: each new change forgets the
// ones before it, typing on stays one change, and moving the caret forgets nothing.
#include "toolkit/controls/TEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>

namespace {

// Steps: "t<text>" types, "p<text>" pastes it, "m<text>" pastes it from the context
// menu, "<" moves the caret left, "s<start>,<length>" selects, "b" is Backspace,
// "z" undoes, "y" redoes.
void Run(TEdit& edit, const QStringList& steps) {
    // The first character picks the action and the rest is its argument, so "s1,4" gives 's' and
    // "1,4". A step must not be empty, since front() needs a character.
    for (const QString& step : steps) {
        const QString argument = step.mid(1);
        switch (step.front().unicode()) {
        case 't':
            QTest::keyClicks(&edit, argument);
            break;
        case 'p':
            QApplication::clipboard()->setText(argument);
            QTest::keySequence(&edit, QKeySequence::Paste);
            break;
        case 'm': {
            QApplication::clipboard()->setText(argument);
            // sendEvent delivers the request before it returns, and the menu must already be open
            // as the active popup by then; a handler that blocked until the menu closed would keep
            // the steps below from reaching it.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                      edit.mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(&edit, &request);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // A failed check here, like QFAIL below, leaves Run alone; the calling slot goes on to
            // its comparison with the test already marked failed.
            QVERIFY(menu != nullptr);
            for (QAction* action : menu->actions()) {
                // Compares the start of the text because Qt's own menu text puts a tab and the
                // shortcut after the label.
                if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
                    menu->setActiveAction(action);
                }
            }
            QTest::keyClick(menu, Qt::Key_Return);
            break;
        }
        case '<':
            QTest::keyClick(&edit, Qt::Key_Left);
            break;
        case 's': {
            const QStringList range = argument.split(u',');
            edit.setSelection(range[0].toInt(), range[1].toInt());
            break;
        }
        case 'b':
            QTest::keyClick(&edit, Qt::Key_Backspace);
            break;
        case 'z':
            QTest::keySequence(&edit, QKeySequence::Undo);
            break;
        case 'y':
            QTest::keySequence(&edit, QKeySequence::Redo);
            break;
        default:
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

} // namespace

class EditUndoTest : public QObject {
    Q_OBJECT
private slots:
    void undoGoesBackOneChange_data();
    void undoGoesBackOneChange();
};

void EditUndoTest::undoGoesBackOneChange_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("two pastes, undo once") << QStringList{"pabc", "pXYZ", "z"} << "abc";
    QTest::newRow("two pastes, undo twice") << QStringList{"pabc", "pXYZ", "z", "z"} << "abc";
    QTest::newRow("typing on is one change") << QStringList{"t12", "t34", "z"} << "";
    QTest::newRow("typing after a paste") << QStringList{"pabc", "t9", "z", "z"} << "abc";
    QTest::newRow("a paste after typing") << QStringList{"t12", "pabc", "z", "z"} << "12";
    QTest::newRow("Backspace after typing") << QStringList{"t123", "b", "z", "z"} << "123";
    // Typing gives "12", then "132" with the caret moved in between; the first undo returns "12"
    // and the second finds nothing left to undo.
    QTest::newRow("typing elsewhere is a new change")
        << QStringList{"t12", "<", "t3", "z", "z"} << "12";
    QTest::newRow("moving the caret forgets nothing") << QStringList{"pabc", "<", "<", "z"} << "";
    QTest::newRow("redo after undo") << QStringList{"pabc", "pXYZ", "z", "y"} << "abcXYZ";
    // The text is "1234ab" after the first two steps; s1,4 selects "234a", and pasting x leaves
    // "1xb". One undo brings back "1234ab", and a second must not reach back to "1234".
    QTest::newRow("paste over a selection")
        << QStringList{"t1234", "pab", "s1,4", "px", "z", "z"} << "1234ab";
    QTest::newRow("paste from the menu") << QStringList{"pabc", "mXYZ", "z", "z"} << "abc";
    QTest::newRow("paste from the menu, then typing")
        << QStringList{"mabc", "t9", "z", "z"} << "abc";
}

void EditUndoTest::undoGoesBackOneChange() {
    QFETCH(QStringList, steps);
    QFETCH(QString, textAfter);

    // A new edit for each row starts with no text and no undo history from the row before.
    TEdit edit;
    edit.show();
    edit.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    Run(edit, steps);
    QCOMPARE(edit.text(), textAfter);
}

QTEST_MAIN(EditUndoTest)
#include "EditUndoTest.moc"
