/*
 * Presents a button to assistive technology, with its caption as the default name and a press as
 * its first action. State, action list and execution all ask TakesInput, so they agree on when the
 * button can be used.
 */
#include "toolkit/accessibility/TButtonAccessible.h"

#include "toolkit/accessibility/TLabelAccessible.h"
#include "toolkit/controls/ModalBlock.h"
#include "toolkit/controls/TButton.h"

TButtonAccessible::TButtonAccessible(TButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {
    // Objects connected to this signal are reported as controlled by the button.
    addControllingSignal(QStringLiteral("clicked()"));
}

TButton* TButtonAccessible::Button() const {
    return static_cast<TButton*>(widget());
}

bool TButtonAccessible::TakesInput() const {
    return Button()->isEnabled() && !ModalBlock::Blocks(Button());
}

QString TButtonAccessible::text(QAccessible::Text kind) const {
    // A name set explicitly on the button wins over its caption.
    if (kind == QAccessible::Name && Button()->accessibleName().isEmpty()) {
        return TLabelAccessible::SpokenCaption(Button()->text());
    }
    return QAccessibleWidget::text(kind);
}

QAccessible::State TButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The base class knows nothing of ModalBlock, so its answer is replaced.
    state.disabled = !TakesInput();
    state.pressed = Button()->isDown();
    state.defaultButton = Button()->isDefault();
    return state;
}

QStringList TButtonAccessible::actionNames() const {
    if (!TakesInput()) {
        return {};
    }
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void TButtonAccessible::doAction(const QString& actionName) {
    // Checked again here, since a client may hold an action name it got before the block began.
    if (!TakesInput()) {
        return;
    }
    if (actionName == pressAction()) {
        // The click follows after a short delay, so doAction returns before its handlers run.
        Button()->animateClick();
    } else {
        QAccessibleWidget::doAction(actionName);
    }
}

QStringList TButtonAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction()) {
        return {Button()->shortcut().toString()};
    }
    return {};
}
