// The classic look in the system's colours on Windows: an edit and a button
// take the colours of the scheme the program starts with and follow a change
// of scheme while it runs; a surface with a colour of its own keeps it.
#include "platform/WindowsApi.h"
#include "toolkit/controls/TButton.h"
#include "toolkit/controls/TEdit.h"
#include "toolkit/look/ClassicLook.h"

#include <QApplication>
#include <QTest>
#include <array>

namespace {

constexpr std::array<int, 4> kIndexes = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE,
                                         COLOR_BTNTEXT};

QColor SystemColour(int index) {
    const COLORREF colour = GetSysColor(index);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

void SetSystemColours(const std::array<COLORREF, 4>& colours) {
    SetSysColors(int(kIndexes.size()), kIndexes.data(), colours.data());
}

} // namespace

class SystemColoursTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void controlsTakeTheSchemeAtStart();
    void controlsFollowAChangeOfScheme();

private:
    std::array<COLORREF, 4> saved_{};
};

void SystemColoursTest::initTestCase() {
    for (std::size_t i = 0; i < kIndexes.size(); ++i) {
        saved_[i] = GetSysColor(kIndexes[i]);
    }
    ClassicLook::Apply(*qApp);
}

void SystemColoursTest::cleanupTestCase() {
    SetSystemColours(saved_);
}

void SystemColoursTest::controlsTakeTheSchemeAtStart() {
    TEdit edit;
    TButton button;
    QCOMPARE(edit.palette().color(QPalette::Base), SystemColour(COLOR_WINDOW));
    QCOMPARE(edit.palette().color(QPalette::Text), SystemColour(COLOR_WINDOWTEXT));
    QCOMPARE(button.palette().color(QPalette::Button), SystemColour(COLOR_BTNFACE));
    QCOMPARE(button.palette().color(QPalette::ButtonText), SystemColour(COLOR_BTNTEXT));
}

// A dark high-contrast scheme chosen while the program runs: SetSysColors
// announces it to every top-level window.
void SystemColoursTest::controlsFollowAChangeOfScheme() {
    TEdit edit;
    TButton button;
    QWidget surface;
    QPalette own = surface.palette();
    own.setColor(QPalette::Window, Qt::yellow);
    surface.setPalette(own);
    SetSystemColours({RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 128), RGB(255, 255, 0)});
    QTRY_COMPARE(edit.palette().color(QPalette::Base), QColor(0, 0, 0));
    QCOMPARE(edit.palette().color(QPalette::Text), QColor(255, 255, 255));
    QCOMPARE(button.palette().color(QPalette::Button), QColor(0, 0, 128));
    QCOMPARE(button.palette().color(QPalette::ButtonText), QColor(255, 255, 0));
    QCOMPARE(surface.palette().color(QPalette::Window), QColor(Qt::yellow));
}

QTEST_MAIN(SystemColoursTest)
#include "SystemColoursTest.moc"
