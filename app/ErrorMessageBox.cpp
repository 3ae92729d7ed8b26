#include "app/ErrorMessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

namespace {
// What Qt assumes for a window manager's frame it cannot see yet.
constexpr int kGuessedFrameWidth = 10;
constexpr int kGuessedFrameHeight = 40;
// More characters than a screen shows in Qt's box, whose lines hold at most
// a thousand pixels: a hundred and fifty digits, some seventy lines of them.
constexpr qsizetype kLongestTextMeasuredByQt = 16384;

// The text's beginning, as long as Qt measures; a character whose two halves
// the cut would part goes.
QString Beginning(const QString& text) {
    qsizetype length = std::min(text.size(), kLongestTextMeasuredByQt);
    if (length < text.size() && text.at(length).isLowSurrogate()) {
        --length;
    }
    return text.left(length);
}
} // namespace

ErrorMessageBox::ErrorMessageBox(const QString& caption, const QString& text, QWidget* owner)
    : QMessageBox(QMessageBox::Critical, caption, QString(), QMessageBox::Ok, owner), text_(text) {
    setWindowModality(Qt::ApplicationModal);
    setTextFormat(Qt::PlainText);
    setText(Beginning(text));
    label_ = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

bool ErrorMessageBox::MeasuredByQt() const {
    return text_.size() <= kLongestTextMeasuredByQt;
}

void ErrorMessageBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    FitIntoScreen();
}

// Qt sizes its box again at each layout request, for a text in its own label;
// once the text scrolls, the box keeps the size it was given.
bool ErrorMessageBox::event(QEvent* event) {
    if (scroller_ != nullptr && event->type() == QEvent::LayoutRequest) {
        return QDialog::event(event);
    }
    return QMessageBox::event(event);
}

// The frame around a top-level window of this program, as Qt estimates it
// when placing a dialog; a box has its own frame only once it is shown.
QSize ErrorMessageBox::FrameExtent() const {
    int side = 0;
    int top = 0;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            side = std::max(side, window->geometry().x() - window->x());
            top = std::max(top, window->geometry().y() - window->y());
        }
    }
    if (side <= 0 || top <= 0 || side >= kGuessedFrameWidth || top >= kGuessedFrameHeight) {
        return {kGuessedFrameWidth, kGuessedFrameHeight};
    }
    return {2 * side, top + side};
}

void ErrorMessageBox::FitIntoScreen() {
    if (label_ == nullptr || scroller_ != nullptr || screen() == nullptr) {
        return;
    }
    const QSize room = screen()->availableGeometry().size() - FrameExtent();
    const int besideText = width() - label_->width();
    const int aroundText = height() - label_->height();
    const int widest = std::min(label_->width(), room.width() - besideText);
    wrapped_.emplace(text_, label_->font());
    const bool fits = MeasuredByQt() && width() <= room.width() && height() <= room.height() &&
                      !wrapped_->HasWordWiderThan(label_->width());
    if (fits || widest <= 0) {
        wrapped_.reset();
        if (!MeasuredByQt()) {
            setText(text_);
        }
        return;
    }
    const int roomHeight = std::max(1, room.height() - aroundText);
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Laid out beside a scroll bar first: a text that surely scrolls, such as
    // a long one, is then laid out once. One that may not is tried at the
    // full width too, and keeps it when it fits there.
    QSize text(std::max(1, widest - barWidth), 0);
    text.setHeight(wrapped_->HeightFor(text.width()));
    bool besideBar = true;
    if (text.height() <= 2 * roomHeight) {
        const int fullWidthHeight = wrapped_->HeightFor(widest);
        if (fullWidthHeight <= roomHeight) {
            text = QSize(widest, fullWidthHeight);
            besideBar = false;
        } else {
            wrapped_->HeightFor(text.width());
        }
    }
    // A scrolling text shows whole lines.
    const int line = std::max(1, wrapped_->LineHeight());
    const int shownHeight =
        text.height() > roomHeight ? std::max(line, roomHeight / line * line) : text.height();
    const QSize shown(text.width() + (besideBar ? barWidth : 0), shownHeight);
    ShowTextScrolling(text, shown);
    // As wide as Qt made it (room for the caption) unless that is wider than the screen.
    setFixedSize(std::max(besideText + shown.width(), std::min(width(), room.width())),
                 aroundText + shown.height());
    adjustPosition(parentWidget());
}

// The label stays the box's own (its text and what a screen reader reads),
// moved into a scroll area and drawn by the wrapped layout. It lies on a plain
// page there: a scroll area asks its page for its size hints, which for a
// label means measuring all of its text, three times over.
void ErrorMessageBox::ShowTextScrolling(QSize text, QSize shown) {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (grid == nullptr) {
        setText(text_);
        return;
    }
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Decided here, not as needed: a scroll area measured before it has its
    // size can keep a bar it no longer needs (seen under Wine).
    const bool scrolls = text.height() > shown.height();
    scroller_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scroller_->setBackgroundRole(QPalette::Window);
    scroller_->viewport()->setAutoFillBackground(false);
    // Only a text that scrolls needs the keyboard; OK keeps the focus first.
    scroller_->setFocusPolicy(scrolls ? Qt::TabFocus : Qt::NoFocus);
    // The item that held the label is the caller's to delete.
    delete grid->replaceWidget(label_, scroller_);
    auto* page = new QWidget;
    page->setFixedSize(text);
    label_->setParent(page);
    label_->setGeometry(QRect(QPoint(0, 0), text));
    label_->show();
    label_->installEventFilter(this);
    scroller_->setWidget(page);
    scroller_->setFixedSize(shown);
    if (!MeasuredByQt()) {
        // Without interaction the label keeps no text document of its own,
        // which would lay the whole text out again.
        label_->setTextInteractionFlags(Qt::NoTextInteraction);
        label_->setText(text_);
    }
}

bool ErrorMessageBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label_ && event->type() == QEvent::Paint && wrapped_) {
        QPainter painter(label_);
        painter.setPen(label_->palette().color(QPalette::WindowText));
        wrapped_->Draw(painter, label_->width(), static_cast<QPaintEvent*>(event)->rect());
        return true;
    }
    return QMessageBox::eventFilter(watched, event);
}
