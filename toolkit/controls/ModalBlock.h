#pragma once

class QWidget;

// Whether a modal box of the program is up over a widget's window. Qt blocks
// the mouse and the keys of such a window itself; every other way in (a
// screen reader's actions, for one) asks here.
namespace ModalBlock {

bool Blocks(const QWidget* widget);

} // namespace ModalBlock
