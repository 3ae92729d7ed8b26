/*
 * Supplies Qt with accessible objects through one factory function, names input boxes from the
 * labels laid out beside them, and reports changes in whether controls take input. The naming
 * depends on current geometry, so it has to run after the controls are placed.
 */
#include "toolkit/accessibility/Accessibility.h"

#include "toolkit/accessibility/TButtonAccessible.h"
#include "toolkit/accessibility/TEditAccessible.h"
#include "toolkit/accessibility/TLabelAccessible.h"
#include "toolkit/controls/TButton.h"
#include "toolkit/controls/TEdit.h"
#include "toolkit/controls/TLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QWidget>

namespace Accessibility {
namespace {

// Qt tries an object's own class name first and then those of its base classes, so a null result
// passes the choice on. The matched name is what justifies each downcast.
QAccessibleInterface* CreateForComponent(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    if (className == u"TLabel") {
        return new TLabelAccessible(static_cast<TLabel*>(object));
    }
    if (className == u"TButton") {
        return new TButtonAccessible(static_cast<TButton*>(object));
    }
    if (className == u"TEdit") {
        return new TEditAccessible(static_cast<TEdit*>(object));
    }
    // Qt reads a plain top-level widget as a filler; a screen reader looks for a
    // frame to announce the window by its caption.
    if (auto* form = static_cast<QWidget*>(object); className == u"TForm" && form->isWindow()) {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    return nullptr;
}

bool SpansOverlap(const QRect& a, const QRect& b) {
    // QRect's bottom() is the last row inside, so touching spans do not overlap: rows 10 to 19 and
    // 20 to 29 give false.
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

const TLabel* CaptionBeside(const QLineEdit* edit, const QList<TLabel*>& labels) {
    const QRect box = edit->geometry();
    const TLabel* nearest = nullptr;
    int nearestGap = 0;
    for (const TLabel* label : labels) {
        const QRect area = label->geometry();
        // right() is the last column inside, hence the 1: a label at 10, 50 wide, ends at 59, and
        // a box at 68 has a gap of 8. A negative gap means the label reaches past the box's left
        // edge.
        const int gap = box.left() - (area.right() + 1);
        if (gap < 0 || !SpansOverlap(area, box)) {
            continue;
        }
        // At equal gaps the label found first stays.
        if (nearest == nullptr || gap < nearestGap) {
            nearest = label;
            nearestGap = gap;
        }
    }
    return nearest;
}

} // namespace

void InstallAccessibility() {
    QAccessible::installFactory(&CreateForComponent);
}

void NameEditsByCaptions(QWidget* clientArea) {
    // Direct children share one parent, which makes their geometries comparable. A box with no
    // caption beside it keeps the name it had.
    const QList<TLabel*> labels = clientArea->findChildren<TLabel*>(Qt::FindDirectChildrenOnly);
    for (QLineEdit* edit : clientArea->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (const TLabel* caption = CaptionBeside(edit, labels)) {
            edit->setAccessibleName(TLabelAccessible::SpokenCaption(caption->Caption()).trimmed());
        }
    }
}

void AnnounceInputBlockChanged(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    QAccessible::State changed;
    // The bit says that the disabled state changed, not its new value. Listeners read that from
    // state(), so the block must already have changed when this runs.
    changed.disabled = true;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (qobject_cast<TButton*>(control) != nullptr ||
            qobject_cast<TEdit*>(control) != nullptr) {
            QAccessibleStateChangeEvent event(control, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
}

} // namespace Accessibility
