#pragma once

#include <QLineEdit>

class ComponentClass;

// A single-line input box whose height follows its font: line height plus the
// eight pixels of its sunken border. Up and Down move the caret like Left and
// Right, as in the platform's single-line edit, instead of passing on to the window.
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
};
