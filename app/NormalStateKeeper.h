#pragma once

#include <QObject>

class QWidget;

// Keeps a window of fixed size in its normal state. Qt's own title bar on
// Wayland offers maximise on every window, and a compositor that configures
// the window maximised requires the next frame to fill the output: a frame at
// the fixed size would be a protocol error that ends the program. The keeper
// paints nothing while such a state stands and asks for the normal state back.
class NormalStateKeeper : public QObject {
    Q_OBJECT
public:
    explicit NormalStateKeeper(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
};
