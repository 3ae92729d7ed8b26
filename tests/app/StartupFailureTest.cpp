// Errors of any kind while the main window is built end the program through
// the start-up failure box with exit code 1, never through std::terminate.
#include "app/ProgramStart.h"
#include "tests/support/ModalBoxWatcher.h"
#include "tests/support/ModuleName.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <functional>
#include <new>
#include <stdexcept>

namespace {

// Runs the program's real start once for each table row, with a main form whose constructor throws
// what the row says. ProgramStart::Run is given no more than a pointer for the form, so these
// variables are the link: the test puts the function to call into raiseWhileBuilt and empties the
// two lists before Run, and the form's watcher fills the lists from the box.
std::function<void()> raiseWhileBuilt;
QStringList captions;
QStringList texts;

// A main window whose construction fails; the box that follows is watched
// from inside the application the program's start creates.
class FailingForm : public QWidget {
public:
    FailingForm() {
        auto* watcher = new ModalBoxWatcher(Qt::Key_Return, [](QMessageBox* box) {
            captions.append(box->windowTitle());
            texts.append(box->text());
        });
        // The application has to own the watcher: the throw below destroys what the form owns,
        // before the box appears.
        watcher->setParent(QCoreApplication::instance());
        raiseWhileBuilt();
    }
};

} // namespace

class StartupFailureTest : public QObject {
    Q_OBJECT
private slots:
    void failureWhileBuilt_data();
    void failureWhileBuilt();
};

void StartupFailureTest::failureWhileBuilt_data() {
    QTest::addColumn<std::function<void()>>("raise");
    QTest::addColumn<QString>("expected");
    // The expected texts are pieces of a regular expression, hence the escaped full stops and line
    // ends, and the address may be any eight upper-case hex digits.
    QTest::newRow("out of memory")
        << std::function<void()>([] { throw std::bad_alloc(); })
        << "Exception EOutOfMemory in module " + ModuleNamePattern("startup_failure_test") +
               " at [0-9A-F]{8}\\.\\nOut of memory\\.\\n";
    QTest::newRow("standard error")
        << std::function<void()>([] { throw std::runtime_error("disk on fire"); })
        << "Exception Exception in module " + ModuleNamePattern("startup_failure_test") +
               " at [0-9A-F]{8}\\.\\ndisk on fire\\.\\n";
    QTest::newRow("anything else")
        << std::function<void()>([] { throw 42; })
        << "Exception Exception in module " + ModuleNamePattern("startup_failure_test") +
               " at [0-9A-F]{8}\\.\\nUnknown error\\.\\n";
}

void StartupFailureTest::failureWhileBuilt() {
    QFETCH(std::function<void()>, raise);
    QFETCH(QString, expected);
    raiseWhileBuilt = raise;
    captions.clear();
    texts.clear();
    int argc = 1;
    char name[] = "startup_failure_test";
    char* argv[] = {name, nullptr};
    FailingForm* form = nullptr;
    QCOMPARE(ProgramStart::Run(argc, argv, form), 1);
    QCOMPARE(form, nullptr);
    // Comparing the whole list also proves that exactly one box was shown.
    QCOMPARE(captions, QStringList{"Application Error"});
    QVERIFY2(QRegularExpression("^" + expected + "$").match(texts.value(0)).hasMatch(),
             qPrintable(texts.value(0)));
}

// No application may exist yet, because Run creates its own.
QTEST_APPLESS_MAIN(StartupFailureTest)
#include "StartupFailureTest.moc"
