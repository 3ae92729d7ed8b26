// The Windows task bar entry on its own: one window with the title and the
// icon that owns the main window, and that minimises and restores it.
#include "platform/TaskBarEntry.h"
#include "platform/WindowsApi.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {

QIcon RedIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

HWND Handle(const QWindow& window) {
    return reinterpret_cast<HWND>(window.winId());
}

} // namespace

class TaskBarEntryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void carriesTitleAndIconAndOwnsTheMainWindow();
    void mainWindowsMinimiseButtonMinimisesTheApplication();

private:
    // Declared before main_ so that implicit destruction, which runs in reverse order, also ends
    // the main window first.
    std::unique_ptr<Platform::TaskBarEntry> entry_;
    std::unique_ptr<QWindow> main_;
};

void TaskBarEntryTest::init() {
    entry_ = std::make_unique<Platform::TaskBarEntry>(QStringLiteral("mean"), RedIcon());
    main_ = std::make_unique<QWindow>();
    main_->setTitle(QStringLiteral("Form1"));
    main_->setGeometry(192, 137, 300, 200);
    // Makes the native window without showing it, so the main window has a handle before Own is
    // called.
    main_->create();
    entry_->Own(*main_);
    entry_->Show();
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
}

// The order matters: Windows destroys owned windows along with their owner, so resetting the entry
// first would take the native window away from under main_.
void TaskBarEntryTest::cleanup() {
    main_.reset();
    entry_.reset();
}

// The entry's window is reached only as the owner of the main window, so finding the title "mean"
// there proves the ownership as well. The two titles differ to show that neither overwrites the
// other.
void TaskBarEntryTest::carriesTitleAndIconAndOwnsTheMainWindow() {
    const HWND owner = GetWindow(Handle(*main_), GW_OWNER);
    QVERIFY(owner != nullptr);
    wchar_t title[64] = {};
    GetWindowTextW(owner, title, 64);
    QCOMPARE(QString::fromWCharArray(title), QStringLiteral("mean"));
    wchar_t caption[64] = {};
    GetWindowTextW(Handle(*main_), caption, 64);
    QCOMPARE(QString::fromWCharArray(caption), QStringLiteral("Form1"));
    // A task bar button: visible, without an owner, not a tool window.
    QVERIFY(IsWindowVisible(owner));
    QCOMPARE(GetWindow(owner, GW_OWNER), HWND(nullptr));
    QVERIFY(!(GetWindowLongPtrW(owner, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW)));
    // An owned window gets a task bar button of its own only with this style, and the program
    // would then show two.
    QVERIFY(!(GetWindowLongPtrW(Handle(*main_), GWL_EXSTYLE) & WS_EX_APPWINDOW));
    QVERIFY(SendMessageW(owner, WM_GETICON, ICON_BIG, 0) != 0);
    QVERIFY(SendMessageW(owner, WM_GETICON, ICON_SMALL, 0) != 0);
    // Nothing of it is seen.
    RECT rect{};
    GetWindowRect(owner, &rect);
    QCOMPARE(rect.right - rect.left, 0L);
    QCOMPARE(rect.bottom - rect.top, 0L);
}

// The command goes to the main window but must take effect on its owner. Windows hides the windows
// of a minimised owner, so the main window ends up invisible yet not iconic itself.
void TaskBarEntryTest::mainWindowsMinimiseButtonMinimisesTheApplication() {
    const HWND main = Handle(*main_);
    const HWND owner = GetWindow(main, GW_OWNER);
    SendMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    QTRY_VERIFY(IsIconic(owner));
    QVERIFY(!IsWindowVisible(main));
    QVERIFY(!IsIconic(main));
    // Restoring goes through the owner, the window that was minimised, and must bring the main
    // window back both visible and active.
    SendMessageW(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
    QTRY_VERIFY(IsWindowVisible(main));
    QVERIFY(!IsIconic(owner));
    QTRY_COMPARE(GetActiveWindow(), main);
}

QTEST_MAIN(TaskBarEntryTest)
#include "TaskBarEntryTest.moc"
