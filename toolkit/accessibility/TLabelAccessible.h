#pragma once

#include <QAccessibleWidget>

class TLabel;

// What a screen reader hears for a label: static text named by its caption, as
// it reads on screen (mnemonic ampersands gone).
class TLabelAccessible : public QAccessibleWidget {
public:
    explicit TLabelAccessible(TLabel* label);

    QString text(QAccessible::Text kind) const override;

    // The caption without its mnemonic markers: "&&" reads as "&", a lone "&" not at all.
    static QString SpokenCaption(const QString& caption);

private:
    const TLabel* Label() const;
};
