// What an edit keeps after long pastes: the resident memory added by ten pastes
// of a 1 MiB text, each over the whole text before it, against that text set at
// once (which leaves no undo history). Usage: bench_paste; prints
// "pasted_MB set_MB".
#include "toolkit/controls/TEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

constexpr int kPastes = 10;
constexpr int kPasteChars = 1 << 20;

double ResidentMegabytes() {
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

void Press(QWidget* target, QKeySequence::StandardKey key) {
    const QKeyCombination combination = QKeySequence(key)[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QApplication::sendEvent(target, &press);
}

// Resident memory that building the edit's text adds.
template <class Build> double Added(Build build) {
    const double before = ResidentMegabytes();
    build();
    QApplication::processEvents();
    return ResidentMegabytes() - before;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString text(kPasteChars, u'7');
    QApplication::clipboard()->setText(text);
    TEdit pasted;
    TEdit set;
    for (TEdit* edit : {&pasted, &set}) {
        edit->show();
    }
    QApplication::processEvents();

    const double pastedMb = Added([&] {
        pasted.setFocus();
        for (int i = 0; i < kPastes; ++i) {
            Press(&pasted, QKeySequence::SelectAll);
            Press(&pasted, QKeySequence::Paste);
        }
    });
    const double setMb = Added([&] { set.setText(text); });
    std::printf("%.1f %.1f\n", pastedMb, setMb);
    return pasted.text() == text ? 0 : 1;
}
