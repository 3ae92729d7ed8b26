// Another program holding a long text on the clipboard, for the program under
// measure to paste from: sets the given number of digits as the clipboard's
// text, prints "ready" once it owns the clipboard, and serves it until ended.
// Usage: bench_clipboard_owner <characters>
#include <QApplication>
#include <QClipboard>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const long characters = argc > 1 ? std::atol(argv[1]) : 0;
    QApplication::clipboard()->setText(QString(static_cast<qsizetype>(characters), u'7'));
    if (!QApplication::clipboard()->ownsClipboard()) {
        std::fprintf(stderr, "the clipboard was not taken\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}
