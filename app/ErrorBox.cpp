#include "app/ErrorBox.h"

#include "app/ErrorMessageBox.h"
#include "app/ModalBoxGuard.h"
#include "app/NormalStateKeeper.h"
#include "platform/ModalWindow.h"

#include <QWindow>

void ShowErrorBox(const QString& caption, const QString& text, QWidget* owner) {
    ErrorMessageBox box(caption, text, owner);
    new NormalStateKeeper(box);
    const ModalBoxGuard guard(box);
    box.winId(); // the window handle, for telling the windowing system before it shows
    Platform::DeclareModal(*box.windowHandle());
    box.exec();
}
