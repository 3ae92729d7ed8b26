#include "app/ErrorBox.h"

#include <QMessageBox>

namespace {

// Qt never leaves a window title empty: it falls back to the program's name.
// A zero-width space keeps an empty caption empty to the eye.
QString ShownCaption(const QString& caption) {
    return caption.isEmpty() ? QString(QChar(0x200B)) : caption;
}

} // namespace

void ShowErrorBox(const QString& caption, const QString& text, QWidget* owner) {
    QMessageBox box(QMessageBox::Critical, ShownCaption(caption), text, QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
