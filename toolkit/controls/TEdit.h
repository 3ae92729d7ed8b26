#pragma once

#include "toolkit/controls/SingleUndoLevel.h"

#include <QLineEdit>

class ComponentClass;

// A single-line input box whose height follows its font: line height plus the
// eight pixels of its sunken border. Up and Down move the caret like Left and
// Right, as in the platform's single-line edit, instead of passing on to the window;
// and as there, undo goes back one change, the last.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    // What a window description may set on this kind of control.
    static const ComponentClass& Class();

    explicit TEdit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& text) { setText(text); }

    // The stored height is superseded by this rule.
    int AutoHeight() const;
    void ApplyAutoHeight();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void HandleKey(QKeyEvent* event);

    SingleUndoLevel undo_{*this};
};
