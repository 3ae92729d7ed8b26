#include "toolkit/TEdit.h"

#include <QEvent>
#include <QFontMetrics>

namespace {
constexpr int kBorderAllowance = 8;
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

int TEdit::AutoHeight() const {
    return QFontMetrics(font()).height() + kBorderAllowance;
}

void TEdit::ApplyAutoHeight() {
    if (height() != AutoHeight()) {
        resize(width(), AutoHeight());
    }
}

void TEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        ApplyAutoHeight();
    }
}
