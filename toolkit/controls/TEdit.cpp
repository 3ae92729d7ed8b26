#include "toolkit/controls/TEdit.h"

#include "toolkit/controls/ComponentClass.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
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
    undo_.BeforeKey(*event);
    HandleKey(event);
    undo_.AfterKey();
}

void TEdit::HandleKey(QKeyEvent* event) {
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

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        undo_.BeforeOtherChange();
    }
    QLineEdit::inputMethodEvent(event);
}

void TEdit::dropEvent(QDropEvent* event) {
    undo_.BeforeOtherChange();
    QLineEdit::dropEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the mouse selection where the windowing system has one.
    if (event->button() == Qt::MiddleButton) {
        undo_.BeforeOtherChange();
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    // As the line edit's own, with the menu watched for changes.
    QMenu* menu = createStandardContextMenu();
    undo_.WatchContextMenu(*menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
