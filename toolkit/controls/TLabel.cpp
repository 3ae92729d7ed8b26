/*
 * Paints one line of text on a filled background and keeps the widget as large as that text.
 * Caption and font changes both lead to AdjustSize, which takes its size from MeasuredSize.
 * Measuring and painting share kTextFlags, so they agree on tabs and ampersands.
 */
#include "toolkit/controls/TLabel.h"

#include "toolkit/controls/ComponentClass.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kTextFlags = Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic;
}

TLabel::TLabel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // This holds because paintEvent fills the whole rectangle before it draws the text.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TLabel::SetCaption(const QString& caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    // Needed even though AdjustSize repaints, as that returns early when the new caption measures
    // the same.
    update();
    AdjustSize();
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

QSize TLabel::MeasuredSize() const {
    const QString measured = caption_.isEmpty() ? QStringLiteral(" ") : caption_;
    // Advances are fractional; the label takes the nearest whole width, as a
    // font of whole-pixel advances would give, not the ceiling.
    const QRectF bounds = QFontMetricsF(font()).boundingRect(QRectF(), kTextFlags, measured);
    // A width of 40.4 gives 40 and 40.5 gives 41. The height comes from the font alone, whatever
    // the caption.
    return QSize(qRound(bounds.width()), QFontMetrics(font()).height());
}

void TLabel::AdjustSize() {
    const QRect old = geometry();
    const QRect fitted(old.topLeft(), MeasuredSize());
    if (fitted == old) {
        return;
    }
    // The parent repaints what the label gives up, so a shorter word leaves no trace.
    setGeometry(fitted);
    if (parentWidget() != nullptr) {
        // The old geometry is already in the parent's coordinates.
        parentWidget()->update(old);
    }
    update();
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), kTextFlags | Qt::AlignLeft | Qt::AlignTop, caption_);
}

void TLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        AdjustSize();
    }
    QWidget::changeEvent(event);
}

const ComponentClass& TLabel::Class() {
    static const ComponentClass kind = ComponentClass::Of<TLabel>(
        QStringLiteral("TLabel"),
        {
            {QStringLiteral("Caption"), Published::Value(&TLabel::SetCaption)},
        },
        &TLabel::AdjustSize);
    return kind;
}
