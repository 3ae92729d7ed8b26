#include "toolkit/controls/TButton.h"

#include "toolkit/controls/ComponentClass.h"
#include "toolkit/controls/ErrorBoundary.h"
#include "toolkit/controls/ModalBlock.h"

#include <QKeyEvent>
#include <QStyleOptionButton>

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, &TButton::RunOnClick);
}

// A click that reaches a button under a modal box (from a screen reader, or
// one started just before the box came up) would open a report inside the
// box's own loop; the input is blocked, so the handler does not run.
void TButton::RunOnClick() {
    if (OnClick && !ModalBlock::Blocks(this)) {
        ErrorBoundary::RunGuarded([this] { OnClick(this); });
    }
}

void TButton::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (held == Qt::NoModifier) {
            click();
            return;
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return;
    default:
        break;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::initStyleOption(QStyleOptionButton* option) const {
    QPushButton::initStyleOption(option);
    // The window's focused control keeps the heavier frame while another
    // window is active (the error box among them): the focus comes back to it
    // there, and only the dotted frame, which follows the keyboard, goes.
    if (window()->focusWidget() == this) {
        // The Windows style paints the face over the default frame unless the
        // button also counts as auto-default.
        option->features |=
            QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton;
    }
}

const ComponentClass& TButton::Class() {
    static const ComponentClass kind = ComponentClass::Of<TButton>(
        QStringLiteral("TButton"),
        {
            {QStringLiteral("Caption"), Published::Value(&TButton::setText)},
            {QStringLiteral("TabOrder"), ComponentClass::TabStop{}},
            {QStringLiteral("OnClick"), Published::Event(&TButton::OnClick)},
        });
    return kind;
}
