#include "app/ErrorBox.h"

#include "app/ErrorMessageBox.h"

namespace {

// Qt never leaves a window title empty: it falls back to the program's name.
// A zero-width space keeps an empty caption empty to the eye.
QString ShownCaption(const QString& caption) {
    return caption.isEmpty() ? QString(QChar(0x200B)) : caption;
}

} // namespace

void ShowErrorBox(const QString& caption, const QString& text, QWidget* owner) {
    ErrorMessageBox box(ShownCaption(caption), text, owner);
    box.exec();
}
