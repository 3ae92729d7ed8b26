#include "toolkit/TEdit.h"

#include "toolkit/ComponentClass.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <limits>

namespace {
constexpr int kBorderAllowance = 8;
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // The sunken edge's inner line is drawn in the Window colour, which would
    // otherwise be the form's yellow instead of the classic face.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    // The selection shows only while the edit holds the focus; Qt keeps it when
    // the window is merely deactivated, so there it is drawn as plain text.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Text));
    setPalette(colours);
    // No limit of the toolkit's own on the text's length.
    setMaxLength(std::numeric_limits<int>::max());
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

const ComponentClass& TEdit::Class() {
    static const ComponentClass kind =
        ComponentClass::Of<TEdit>(QStringLiteral("TEdit"),
                                  {
                                      {QStringLiteral("Text"), Published::Value(&TEdit::SetText)},
                                      {QStringLiteral("TabOrder"), ComponentClass::TabStop{}},
                                  },
                                  &TEdit::ApplyAutoHeight);
    return kind;
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // One character either way, extending the selection with Shift; with Ctrl too,
    // which on Left and Right would move by words.
    QKeyEvent sideways(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                       event->modifiers() & ~Qt::ControlModifier, QString(), event->isAutoRepeat(),
                       event->count());
    QLineEdit::keyPressEvent(&sideways);
    event->accept();
}
