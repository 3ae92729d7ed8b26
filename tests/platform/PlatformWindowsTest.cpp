// The Windows side of the platform layer, on Windows itself (or Wine): the
// start request the show command gives, the program path, the module of a code address and
// the settings announcements.
#include "platform/Platform.h"
#include "platform/SettingsAnnouncements.h"
#include "platform/WindowsApi.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTest>
#include <QWindow>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr const char* kReportStartRequest = "--report-start-request";

// Starts this program again, as the shell would with a show command, and
// returns the start request the copy read (its exit code).
Platform::StartRequest StartRequestOfChild(bool useShowWindow, WORD showWindow) {
    std::wstring commandLine = L"\"" + QCoreApplication::applicationFilePath().toStdWString() +
                               L"\" --report-start-request";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (useShowWindow) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = showWindow;
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return Platform::StartRequest(-1);
    }
    WaitForSingleObject(process.hProcess, 30000);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<Platform::StartRequest>(exitCode);
}

// Counts the announcements that reach the application object.
class AnnouncementCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::LocaleChange) {
            ++count;
        }
        return false;
    }
};

void Broadcast(UINT message, WPARAM wParam, LPARAM lParam) {
    SendMessageTimeoutW(HWND_BROADCAST, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, nullptr);
}

} // namespace

class PlatformWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startRequest_data();
    void startRequest();
    void programFilePath();
    void locateCode_data();
    void locateCode();
    void locateCodeOutsideAnyModule();
    void announcements_data();
    void announcements();
    void postedAnnouncementCountsOnce();
    void qtDeclaresSystemDpiAwareness();

private:
    AnnouncementCounter counter_;
    std::vector<std::unique_ptr<QWindow>> windows_;
};

void PlatformWindowsTest::initTestCase() {
    qApp->installEventFilter(&counter_);
    Platform::WatchSettingsAnnouncements();
    // Two top-level windows of Qt's own: a broadcast reaches each of them, and
    // must still count once.
    for (int i = 0; i < 2; ++i) {
        auto window = std::make_unique<QWindow>();
        window->setGeometry(40 + 220 * i, 40, 200, 100);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        windows_.push_back(std::move(window));
    }
}

void PlatformWindowsTest::startRequest_data() {
    using Platform::StartRequest;
    QTest::addColumn<bool>("useShowWindow");
    QTest::addColumn<int>("showWindow");
    QTest::addColumn<StartRequest>("request");
    QTest::newRow("none given") << false << int(SW_SHOWMAXIMIZED) << StartRequest::Normal;
    QTest::newRow("maximised") << true << int(SW_SHOWMAXIMIZED) << StartRequest::Maximised;
    QTest::newRow("minimised, inactive")
        << true << int(SW_SHOWMINNOACTIVE) << StartRequest::Minimised;
    QTest::newRow("minimised, active") << true << int(SW_SHOWMINIMIZED) << StartRequest::Normal;
    QTest::newRow("minimise") << true << int(SW_MINIMIZE) << StartRequest::Normal;
    QTest::newRow("normal") << true << int(SW_SHOWNORMAL) << StartRequest::Normal;
    QTest::newRow("default") << true << int(SW_SHOWDEFAULT) << StartRequest::Normal;
}

void PlatformWindowsTest::startRequest() {
    QFETCH(bool, useShowWindow);
    QFETCH(int, showWindow);
    QFETCH(Platform::StartRequest, request);
    QCOMPARE(StartRequestOfChild(useShowWindow, static_cast<WORD>(showWindow)), request);
}

void PlatformWindowsTest::programFilePath() {
    const QString path = QString::fromStdU16String(Platform::ProgramFilePath());
    QCOMPARE(Platform::PathSeparator(), u'\\');
    QVERIFY2(path.endsWith(QStringLiteral("\\platform_windows_test.exe"), Qt::CaseInsensitive),
             qPrintable(path));
    QVERIFY2(!path.contains(u'/'), qPrintable(path));
    // A full path: a drive letter, or a share.
    QVERIFY2(path.mid(1, 2) == QStringLiteral(":\\") || path.startsWith(QStringLiteral("\\\\")),
             qPrintable(path));
}

void PlatformWindowsTest::locateCode_data() {
    QTest::addColumn<quintptr>("address");
    QTest::addColumn<QString>("module");
    QTest::newRow("this program") << quintptr(reinterpret_cast<const void*>(&StartRequestOfChild))
                                  << "platform_windows_test.exe";
    QTest::newRow("a Qt DLL") << quintptr(reinterpret_cast<const void*>(&qVersion))
                              << "Qt6Core.dll";
}

void PlatformWindowsTest::locateCode() {
    QFETCH(quintptr, address);
    QFETCH(QString, module);
    std::string name;
    std::uintptr_t offset = 0;
    QVERIFY(Platform::LocateCode(reinterpret_cast<const void*>(address), name, offset));
    QCOMPARE(QString::fromLocal8Bit(name.c_str()).toLower(), module.toLower());
    HMODULE base = nullptr;
    QVERIFY(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                   GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCWSTR>(address), &base));
    QCOMPARE(offset, address - reinterpret_cast<std::uintptr_t>(base));
    QVERIFY(offset > 0);
}

void PlatformWindowsTest::locateCodeOutsideAnyModule() {
    std::string name = "unchanged";
    std::uintptr_t offset = 0;
    const auto heap = std::make_unique<int>(0);
    QVERIFY(!Platform::LocateCode(heap.get(), name, offset));
    QVERIFY(!Platform::LocateCode(nullptr, name, offset));
}

void PlatformWindowsTest::announcements_data() {
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("count");
    const int taskbarCreated = int(RegisterWindowMessageW(L"TaskbarCreated"));
    QTest::newRow("regional settings") << int(WM_SETTINGCHANGE) << "intl" << 1;
    QTest::newRow("any other setting") << int(WM_SETTINGCHANGE) << "Environment" << 1;
    QTest::newRow("no area named") << int(WM_SETTINGCHANGE) << QString() << 1;
    QTest::newRow("task bar re-created") << taskbarCreated << QString() << 1;
    QTest::newRow("fonts changed") << int(WM_FONTCHANGE) << QString() << 0;
    QTest::newRow("time changed") << int(WM_TIMECHANGE) << QString() << 0;
}

void PlatformWindowsTest::announcements() {
    QFETCH(int, message);
    QFETCH(QString, area);
    QFETCH(int, count);
    const std::wstring areaText = area.toStdWString();
    counter_.count = 0;
    Broadcast(UINT(message), 0, area.isNull() ? 0 : reinterpret_cast<LPARAM>(areaText.c_str()));
    // Sent messages are handled before SendMessage returns; nothing may follow later.
    QCOMPARE(counter_.count, count);
    QTest::qWait(50);
    QCOMPARE(counter_.count, count);
}

// WM_SETTINGCHANGE carries a pointer and can only be sent; the task bar's
// message can also be posted, and then passes through the message queue.
void PlatformWindowsTest::postedAnnouncementCountsOnce() {
    counter_.count = 0;
    QVERIFY(PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0));
    QTRY_COMPARE(counter_.count, 1);
    QTest::qWait(50);
    QCOMPARE(counter_.count, 1);
}

// The layout is made once, for the resolution at start: Qt is told to declare
// the process system DPI aware, not per-monitor aware. (Wine makes every
// process per-monitor aware before it starts and refuses a change, so what
// Windows does with the declaration cannot be seen here.)
void PlatformWindowsTest::qtDeclaresSystemDpiAwareness() {
    QVERIFY(QLibraryInfo::platformPluginArguments(QStringLiteral("Windows"))
                .contains(QStringLiteral("dpiawareness=1")));
}

int main(int argc, char** argv) {
    // The copy that StartRequestOfChild starts only reports what it was given.
    if (argc == 2 && std::strcmp(argv[1], kReportStartRequest) == 0) {
        return static_cast<int>(Platform::ReadStartRequest());
    }
    QGuiApplication application(argc, argv);
    PlatformWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PlatformWindowsTest.moc"
