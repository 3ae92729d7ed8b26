/*
 * Compares a widget's window with the active modal one; no modal box or a null widget counts as
 * unblocked.
 */
#include "toolkit/controls/ModalBlock.h"

#include <QApplication>
#include <QWidget>

namespace ModalBlock {

bool Blocks(const QWidget* widget) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || widget == nullptr) {
        return false;
    }
    return widget->window() != modal && !modal->isAncestorOf(widget);
}

} // namespace ModalBlock
