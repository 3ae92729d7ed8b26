#pragma once

#include "toolkit/controls/Events.h"

#include <QPushButton>

class ComponentClass;

// A push button that behaves as the default button while it holds the focus:
// drawn with the heavier frame (also while another window of the program is
// active and the focus is to come back to it), and pressed by Enter without
// Shift, Ctrl or Alt.
// Arrow keys move the focus along the tab order, wrapping at the ends.
class TButton : public QPushButton {
    Q_OBJECT
public:
    // What a window description may set on this kind of control.
    static const ComponentClass& Class();

    explicit TButton(QWidget* parent = nullptr);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void initStyleOption(QStyleOptionButton* option) const override;

private:
    void RunOnClick();
};
