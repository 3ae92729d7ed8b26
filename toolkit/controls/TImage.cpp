/*
 * Draws one picture, placed by four switches, and turns mouse presses into OnMouseDown calls. Each
 * setter stores its value and goes through PictureChanged, which decides the opacity anew and asks
 * for a repaint. Presses and double clicks meet in RoutePress, which picks the box to call with
 * the help of the shared leftCapture_, so the box that Qt delivered to may not be the one called.
 * Exceptions from drawing and from handlers both end in ErrorBoundary, those from drawing only
 * after the paint is over.
 */
#include "toolkit/controls/TImage.h"

#include "toolkit/controls/ComponentClass.h"
#include "toolkit/controls/ErrorBoundary.h"
#include "toolkit/pictures/FitPictureRect.h"

#include <QMouseEvent>
#include <QPainter>
#include <optional>

// Shared by all boxes and not owning, so the destructor has to clear it.
TImage* TImage::leftCapture_ = nullptr;

namespace {
// Other buttons, such as back and forward, give no value, and RoutePress then drops the press.
std::optional<TMouseButton> NamedButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return TMouseButton::mbLeft;
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return std::nullopt;
    }
}

TShiftState ShiftStateOf(const QMouseEvent& event) {
    TShiftState shift;
    const Qt::KeyboardModifiers keys = event.modifiers();
    shift.setFlag(TShiftFlag::ssShift, keys.testFlag(Qt::ShiftModifier));
    shift.setFlag(TShiftFlag::ssAlt, keys.testFlag(Qt::AltModifier));
    shift.setFlag(TShiftFlag::ssCtrl, keys.testFlag(Qt::ControlModifier));
    // During a press the held buttons include the one just pressed: a right press with the left
    // button and Ctrl held gives ssCtrl, ssLeft and ssRight.
    const Qt::MouseButtons held = event.buttons();
    shift.setFlag(TShiftFlag::ssLeft, held.testFlag(Qt::LeftButton));
    shift.setFlag(TShiftFlag::ssRight, held.testFlag(Qt::RightButton));
    shift.setFlag(TShiftFlag::ssMiddle, held.testFlag(Qt::MiddleButton));
    return shift;
}
} // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

TImage::~TImage() {
    // Otherwise a right press with the left button still held could be routed to a destroyed box.
    // A capture held by another box stays.
    if (leftCapture_ == this) {
        leftCapture_ = nullptr;
    }
}

void TImage::SetPicture(std::unique_ptr<TGraphic> picture) {
    // The previous picture is destroyed here, so a pointer obtained earlier from Picture() must
    // not be used afterwards.
    picture_ = std::move(picture);
    PictureChanged();
}

void TImage::SetProportional(bool on) {
    proportional_ = on;
    PictureChanged();
}

void TImage::SetStretch(bool on) {
    stretch_ = on;
    PictureChanged();
}

void TImage::SetCenter(bool on) {
    center_ = on;
    PictureChanged();
}

void TImage::SetTransparent(bool on) {
    transparent_ = on;
    PictureChanged();
}

QRect TImage::PictureRect() const {
    if (picture_ == nullptr) {
        return {};
    }
    return FitPictureRect(picture_->Width(), picture_->Height(), width(), height(), stretch_,
                          proportional_, center_);
}

void TImage::PictureChanged() {
    UpdateOpacity();
    update();
}

// Only a box whose picture covers all of it may skip the window's background.
void TImage::UpdateOpacity() {
    // The attribute promises Qt that every pixel gets painted. A picture 80 wide in a box 100 wide
    // leaves 20 columns to the background, so the box is not opaque.
    const bool opaque = picture_ != nullptr && !picture_->Empty() && !transparent_ &&
                        PictureRect().contains(rect());
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_ == nullptr) {
        return;
    }
    // The exception is kept until the inner scope has ended the painter, and does not pass through
    // Qt's event delivery.
    std::exception_ptr failure;
    {
        QPainter painter(this);
        try {
            picture_->Draw(painter, PictureRect());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        // The picture now draws nothing, so the background must show again.
        UpdateOpacity();
        ReportLater(failure);
    }
}

// The report opens a modal box; it must not run inside a paint.
void TImage::ReportLater(std::exception_ptr failure) {
    // With this box as the context, Qt drops the queued call if the box is destroyed first.
    QMetaObject::invokeMethod(
        this, [failure] { ErrorBoundary::RunGuarded([&] { std::rethrow_exception(failure); }); },
        Qt::QueuedConnection);
}

void TImage::resizeEvent(QResizeEvent*) {
    UpdateOpacity();
}

void TImage::mousePressEvent(QMouseEvent* event) {
    RoutePress(*event, {});
}

// Qt sends the second press of a double click as this event instead of a press.
void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
    RoutePress(*event, TShiftFlag::ssDouble);
}

// Qt keeps sending presses to the box that took the first one while any button
// is held. Only a left press captures, though: other presses go to the box
// under the pointer unless a left press holds the capture.
void TImage::RoutePress(QMouseEvent& event, TShiftState extra) {
    event.accept();
    const std::optional<TMouseButton> button = NamedButton(event.button());
    if (!button) {
        return;
    }
    const QPointF global = event.globalPosition();
    const bool leftHeld = event.buttons().testFlag(Qt::LeftButton);
    TImage* target = nullptr;
    // With the left button held from box A and the pointer over box B, a right press goes to A,
    // with a position that may be negative or beyond A's size. The release does not clear
    // leftCapture_, so the held button is tested too.
    if (*button != TMouseButton::mbLeft && leftHeld && leftCapture_ != nullptr) {
        target = leftCapture_;
    } else {
        target = BoxUnder(global);
    }
    if (*button == TMouseButton::mbLeft) {
        // A left press over no box stores null, and further presses then go by the pointer.
        leftCapture_ = target;
    }
    if (target != nullptr) {
        target->CallMouseDown(*button, ShiftStateOf(event) | extra,
                              target->mapFromGlobal(global).toPoint());
    }
}

void TImage::CallMouseDown(TMouseButton button, TShiftState shift, QPoint position) {
    if (!OnMouseDown) {
        return;
    }
    ErrorBoundary::RunGuarded(
        [&] { OnMouseDown(this, button, shift, position.x(), position.y()); });
}

TImage* TImage::BoxUnder(QPointF globalPosition) const {
    QWidget* top = window();
    const QPoint inTop = top->mapFromGlobal(globalPosition).toPoint();
    // A control covering the box is hit instead of it, and a disabled box gives null without a
    // look at what lies behind it.
    QWidget* hit = top->childAt(inTop);
    if (hit == nullptr && top->rect().contains(inTop)) {
        hit = top;
    }
    auto* box = qobject_cast<TImage*>(hit);
    return box != nullptr && box->isEnabled() ? box : nullptr;
}

const ComponentClass& TImage::Class() {
    static const ComponentClass kind = ComponentClass::Of<TImage>(
        QStringLiteral("TImage"),
        {
            {QStringLiteral("Picture.Data"), Published::Value(&TImage::SetPicture)},
            {QStringLiteral("Proportional"), Published::Value(&TImage::SetProportional)},
            {QStringLiteral("Stretch"), Published::Value(&TImage::SetStretch)},
            {QStringLiteral("Center"), Published::Value(&TImage::SetCenter)},
            {QStringLiteral("Transparent"), Published::Value(&TImage::SetTransparent)},
            {QStringLiteral("OnMouseDown"), Published::Event(&TImage::OnMouseDown)},
        });
    return kind;
}
