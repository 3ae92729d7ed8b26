#pragma once

#include <QAccessibleWidget>

class TButton;

// A push button as a screen reader meets it: named by its caption, pressed by
// its "Press" action. While a modal box is up over its window it is neither
// enabled nor sensitive and its actions do nothing, as for the mouse and keys.
class TButtonAccessible : public QAccessibleWidget {
public:
    explicit TButtonAccessible(TButton* button);

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    TButton* Button() const;
    bool TakesInput() const;
};
