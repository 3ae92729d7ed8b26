#include "toolkit/TEdit.h"

#include <QEvent>
#include <QFontMetrics>

namespace {
constexpr int kBorderAllowance = 8;
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // The sunken edge's inner line is drawn in the Window colour, which would
    // otherwise be the form's yellow instead of the classic face.
    QPalette edge = palette();
    edge.setColor(QPalette::Window, edge.color(QPalette::Button));
    setPalette(edge);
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
