#pragma once

#include "toolkit/controls/Events.h"
#include "toolkit/pictures/TGraphic.h"

#include <QWidget>
#include <exception>
#include <memory>

class QMouseEvent;

class ComponentClass;

// The picture box. It draws its picture into the rectangle FitPictureRect
// gives (decoding it on the first paint) and leaves the rest of its area to
// the window's background; it never takes the keyboard focus. Left, right and
// middle presses, and the second press of a double click, call OnMouseDown.
class TImage : public QWidget {
    Q_OBJECT
public:
    // What a window description may set on this kind of control.
    static const ComponentClass& Class();

    explicit TImage(QWidget* parent = nullptr);
    ~TImage() override;

    // Null leaves the box empty.
    void SetPicture(std::unique_ptr<TGraphic> picture);
    TGraphic* Picture() const { return picture_.get(); }

    bool Proportional() const { return proportional_; }
    void SetProportional(bool on);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool Center() const { return center_; }
    void SetCenter(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

    // Where the picture goes, in box coordinates; empty without a picture.
    QRect PictureRect() const;

    TMouseEvent OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PictureChanged();
    void UpdateOpacity();
    void ReportLater(std::exception_ptr failure);
    void RoutePress(QMouseEvent& event, TShiftState extra);
    void CallMouseDown(TMouseButton button, TShiftState shift, QPoint position);
    TImage* BoxUnder(QPointF globalPosition) const;

    std::unique_ptr<TGraphic> picture_;
    bool proportional_ = false;
    bool stretch_ = false;
    bool center_ = false;
    bool transparent_ = false;

    // The box a left press went to, which keeps every press until the left
    // button is released, wherever the pointer is.
    static TImage* leftCapture_;
};
