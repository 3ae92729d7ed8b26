#include "app/ErrorBox.h"

#include "app/ErrorMessageBox.h"

void ShowErrorBox(const QString& caption, const QString& text, QWidget* owner) {
    ErrorMessageBox box(caption, text, owner);
    box.exec();
}
