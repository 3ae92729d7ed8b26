#include "app/ErrorBox.h"

#include <QMessageBox>

void ShowErrorBox(const QString& caption, const QString& text, QWidget* owner) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
