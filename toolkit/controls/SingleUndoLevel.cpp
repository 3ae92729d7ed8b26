#include "toolkit/controls/SingleUndoLevel.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

namespace {

bool IsUndoOrRedo(const QKeyEvent& event) {
    return event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo);
}

bool IsEditingKey(const QKeyEvent& event) {
    for (const QKeySequence::StandardKey editing :
         {QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Delete, QKeySequence::Backspace,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine}) {
        if (event.matches(editing)) {
            return true;
        }
    }
    return event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete;
}

// The line edit inserts a key's text when the key is no shortcut, by the rule of
// Qt's input controls: printable text, not with Ctrl or Ctrl+Shift.
bool IsTyping(const QKeyEvent& event) {
    const QString text = event.text();
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
    return !text.isEmpty() &&
           (text.front().isPrint() || text.front().category() == QChar::Other_Format) &&
           held != Qt::ControlModifier && held != (Qt::ControlModifier | Qt::ShiftModifier);
}

// The standard menu's entries that change the text, by their captions.
bool IsEditingEntry(const QAction& action) {
    for (const char* caption : {"Cu&t", "&Paste", "Delete"}) {
        if (action.text().startsWith(QLineEdit::tr(caption))) {
            return true;
        }
    }
    return false;
}

} // namespace

void SingleUndoLevel::BeforeKey(const QKeyEvent& event) {
    pending_ = IsUndoOrRedo(event)   ? Change::None
               : IsEditingKey(event) ? Change::Other
               : IsTyping(event)     ? Change::Typing
                                     : Change::None;
    if (pending_ != Change::None && !edit_.isReadOnly()) {
        Begin(pending_);
    }
}

void SingleUndoLevel::AfterKey() {
    if (pending_ == Change::Typing) {
        typingEnd_ = edit_.cursorPosition();
        typedLength_ = static_cast<int>(edit_.text().size());
    }
    pending_ = Change::None;
}

void SingleUndoLevel::BeforeOtherChange() {
    if (!edit_.isReadOnly()) {
        Begin(Change::Other);
    }
}

void SingleUndoLevel::WatchContextMenu(QMenu& menu) {
    // The menu hides just before the chosen entry runs.
    QObject::connect(&menu, &QMenu::aboutToHide, &edit_, [this, &menu] {
        const QAction* chosen = menu.activeAction();
        if (chosen != nullptr && chosen->isEnabled() && IsEditingEntry(*chosen)) {
            BeforeOtherChange();
        }
    });
}

void SingleUndoLevel::Begin(Change change) {
    // Typing on where the last typing stopped adds to that change.
    const bool continuesTyping = change == Change::Typing && last_ == Change::Typing &&
                                 !edit_.hasSelectedText() && edit_.cursorPosition() == typingEnd_ &&
                                 edit_.text().size() == typedLength_;
    if (!continuesTyping) {
        ForgetEarlierChanges();
    }
    last_ = change;
}

void SingleUndoLevel::ForgetEarlierChanges() {
    if (!edit_.isUndoAvailable() && !edit_.isRedoAvailable()) {
        return;
    }
    // Setting the text, even the same text, drops the history; the caret and
    // the selection are put back as they were.
    const int cursor = edit_.cursorPosition();
    const int start = edit_.selectionStart();
    const int length = edit_.selectionLength();
    const QSignalBlocker quiet(&edit_);
    edit_.setText(edit_.text());
    if (start < 0) {
        edit_.setCursorPosition(cursor);
    } else if (cursor == start) {
        edit_.setSelection(start + length, -length);
    } else {
        edit_.setSelection(start, length);
    }
}
