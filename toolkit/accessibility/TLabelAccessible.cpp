/*
 * Names a label for assistive technology: an accessible name set on the widget wins, otherwise the
 * caption is stripped afresh for that query.
 */
#include "toolkit/accessibility/TLabelAccessible.h"

#include "toolkit/controls/TLabel.h"

TLabelAccessible::TLabelAccessible(TLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

const TLabel* TLabelAccessible::Label() const {
    return static_cast<const TLabel*>(widget());
}

QString TLabelAccessible::SpokenCaption(const QString& caption) {
    QString spoken;
    spoken.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // Pairs are consumed left to right, so "&&&File" gives "&File". The bounds test comes
            // first so that an ampersand ending the caption is dropped without reading past the
            // end.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                spoken.append(u'&');
                ++i;
            }
            continue;
        }
        spoken.append(caption[i]);
    }
    return spoken;
}

QString TLabelAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name) {
        const QString given = widget()->accessibleName();
        return given.isEmpty() ? SpokenCaption(Label()->Caption()) : given;
    }
    return QAccessibleWidget::text(kind);
}
