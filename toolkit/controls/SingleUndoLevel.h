#pragma once

class QKeyEvent;
class QLineEdit;
class QMenu;

// Keeps a line edit's undo history to its last change, as the platform's
// single-line edit has one level of undo. Qt's own history keeps every change,
// a command per character, for the life of the edit: each 1 MiB paste held
// about 30 MB for good. Consecutive typing stays one change, as it is there.
class SingleUndoLevel {
public:
    explicit SingleUndoLevel(QLineEdit& edit) : edit_(edit) {}

    // Called with each key press before the edit handles it, and after.
    void BeforeKey(const QKeyEvent& event);
    void AfterKey();
    // Called before an input that changes the text by other means: a drop, a
    // paste of the mouse selection, an input method's text.
    void BeforeOtherChange();
    // The edit's context menu: choosing Cut, Paste or Delete is a new change.
    void WatchContextMenu(QMenu& menu);

private:
    enum class Change { None, Typing, Other };

    void Begin(Change change);
    void ForgetEarlierChanges();

    QLineEdit& edit_;
    Change last_ = Change::None;
    Change pending_ = Change::None;
    int typingEnd_ = -1;
    int typedLength_ = -1;
};
