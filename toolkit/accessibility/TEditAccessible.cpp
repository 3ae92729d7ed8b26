/*
 * Exposes an input box to assistive technology as editable text, reading its content, caret and
 * selection straight from the widget and keeping no copy. Offsets count QString units from 0, and
 * ranges exclude their end. Calls that change the text, caret or selection first ask TakesInput
 * and silently do nothing while the box is disabled or blocked; reading stays possible. Deleting
 * and inserting both go through replaceText.
 */
#include "toolkit/accessibility/TEditAccessible.h"

#include "toolkit/controls/ModalBlock.h"
#include "toolkit/controls/TEdit.h"

#include <QFontMetrics>

TEditAccessible::TEditAccessible(TEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {
    // Objects connected to either signal are reported as controlled by the edit.
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

TEdit* TEditAccessible::Edit() const {
    return static_cast<TEdit*>(widget());
}

bool TEditAccessible::TakesInput() const {
    // A modal block leaves isEnabled() true, so both conditions are needed.
    return Edit()->isEnabled() && !ModalBlock::Blocks(Edit());
}

// Offset -2 stands for the caret.
int TEditAccessible::AtCursor(int offset) const {
    return offset == -2 ? cursorPosition() : offset;
}

// The result is a void pointer, which carries no type. Each interface is a separate base with its
// own address, so the cast must name exactly the one asked for.
void* TEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString TEditAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        return Edit()->text();
    }
    return QAccessibleWidget::text(kind);
}

void TEditAccessible::setText(QAccessible::Text kind, const QString& text) {
    if (kind != QAccessible::Value) {
        QAccessibleWidget::setText(kind, text);
    } else if (TakesInput()) {
        Edit()->setText(text);
    }
}

QAccessible::State TEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Set after the base class has filled in the state, so that a modal block also shows as
    // disabled.
    state.disabled = !TakesInput();
    state.editable = true;
    state.readOnly = Edit()->isReadOnly();
    state.selectableText = true;
    return state;
}

QStringList TEditAccessible::actionNames() const {
    return TakesInput() ? QAccessibleWidget::actionNames() : QStringList();
}

void TEditAccessible::doAction(const QString& actionName) {
    if (TakesInput()) {
        QAccessibleWidget::doAction(actionName);
    }
}

// An edit has at most one selection, index 0. Any other index, or no selection, gives the empty
// range 0 to 0. Three characters selected from 2 give 2 and 5.
void TEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && Edit()->hasSelectedText()) {
        *startOffset = Edit()->selectionStart();
        *endOffset = *startOffset + Edit()->selectedText().size();
    }
}

int TEditAccessible::selectionCount() const {
    return Edit()->hasSelectedText() ? 1 : 0;
}

// With room for one selection, adding replaces the present one.
void TEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0 && TakesInput()) {
        Edit()->deselect();
    }
}

void TEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0 && TakesInput()) {
        // QLineEdit takes a start and a length: offsets 2 and 5 become 2 and 3. If the end comes
        // before the start, the length is negative and the selection runs backwards, leaving the
        // caret at its left end.
        Edit()->setSelection(startOffset, endOffset - startOffset);
    }
}

int TEditAccessible::cursorPosition() const {
    return Edit()->cursorPosition();
}

void TEditAccessible::setCursorPosition(int position) {
    if (TakesInput()) {
        Edit()->setCursorPosition(position);
    }
}

QString TEditAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset) {
        return {};
    }
    // For "Hello", 1 to 4 gives "ell". An end beyond the text is cut to what exists.
    return Edit()->text().mid(startOffset, endOffset - startOffset);
}

QString TEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    // The caret offset is resolved before the base class looks for boundaries, so that it searches
    // from a real position. The two methods below do the same.
    return QAccessibleTextInterface::textBeforeOffset(AtCursor(offset), boundaryType, startOffset,
                                                      endOffset);
}

QString TEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textAfterOffset(AtCursor(offset), boundaryType, startOffset,
                                                     endOffset);
}

QString TEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                      int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textAtOffset(AtCursor(offset), boundaryType, startOffset,
                                                  endOffset);
}

int TEditAccessible::characterCount() const {
    return Edit()->text().size();
}

// Where the character lies on screen, measured from the start of the text (a
// text scrolled inside the box is not followed).
QRect TEditAccessible::characterRect(int offset) const {
    // The offset just after the last character is a valid caret position but holds no character,
    // so it gives an empty rectangle.
    const QString character = text(offset, offset + 1);
    if (character.isEmpty()) {
        return {};
    }
    const QFontMetrics metrics(Edit()->font());
    const QRect contents = Edit()->contentsRect().marginsRemoved(Edit()->textMargins());
    // The left edge is the width of the text before the character. The line is centred vertically:
    // 20 pixels of contents and a font height of 14 put it 3 pixels down.
    const QRect local(contents.left() + metrics.horizontalAdvance(Edit()->text().left(offset)),
                      contents.top() + (contents.height() - metrics.height()) / 2,
                      metrics.horizontalAdvance(character), metrics.height());
    // Up to here the rectangle is in the widget's coordinates; its top left corner on screen
    // supplies the shift.
    return local.translated(Edit()->mapToGlobal(QPoint(0, 0)));
}

int TEditAccessible::offsetAtPoint(const QPoint& point) const {
    // This yields a caret position between characters, so a point on the right half of a character
    // gives the offset after it.
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
}

void TEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    if (TakesInput()) {
        // The visible part of the text follows the caret, which is left at startIndex. Moving it
        // this way also drops any selection.
        Edit()->setCursorPosition(endIndex);
        Edit()->setCursorPosition(startIndex);
    }
}

QString TEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // A single-line edit has no text attributes.
    *startOffset = *endOffset = offset;
    return {};
}

void TEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void TEditAccessible::insertText(int offset, const QString& text) {
    // An empty range replaces nothing, so the text goes in before the character at the offset.
    replaceText(offset, offset, text);
}

void TEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    if (TakesInput() && !Edit()->isReadOnly()) {
        // On "abcdef", replacing 2 to 4 with "X" gives "abXef". The whole text is set anew, which
        // moves the caret to the end and clears the selection and the undo history.
        Edit()->setText(Edit()->text().replace(startOffset, endOffset - startOffset, text));
    }
}
