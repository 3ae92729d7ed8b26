#include "app/ErrorBox.h"

#include "app/ErrorMessageBox.h"
#include "app/ModalBoxGuard.h"
#include "app/NormalStateKeeper.h"
#include "platform/ModalWindow.h"

#include <QWindow>

namespace {

// Qt never leaves a window title empty: it falls back to the program's name.
// A zero-width space keeps an empty caption empty to the eye.
QString ShownCaption(const QString& caption) {
    return caption.isEmpty() ? QString(QChar(0x200B)) : caption;
}

} // namespace

void ShowErrorBox(const QString& caption, const QString& text, QWidget* owner) {
    ErrorMessageBox box(ShownCaption(caption), text, owner);
    new NormalStateKeeper(box);
    const ModalBoxGuard guard(box);
    box.winId(); // the window handle, for telling the windowing system before it shows
    Platform::DeclareModal(*box.windowHandle());
    box.exec();
}
