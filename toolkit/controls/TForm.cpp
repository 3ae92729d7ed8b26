#include "toolkit/controls/TForm.h"

#include "platform/WindowFrame.h"
#include "toolkit/controls/ComponentClass.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr int kScrollArrowStep = 8;
// Window managers report a frame's margins a moment after the event that framed
// it; the margins are looked at for a short while after each change.
constexpr int kFrameSettleIntervalMs = 20;
constexpr int kFrameSettleChecks = 25;

// Moves one scroll bar by the least amount that shows [start, start + length).
void ShowSpan(QScrollBar* bar, int start, int length, int visible) {
    const int first = bar->value();
    if (length > visible || start < first) {
        bar->setValue(start);
    } else if (start + length > first + visible) {
        bar->setValue(start + length - visible);
    }
}

// Qt's scroll area scrolls a newly focused control into view with margins of
// its own after every Tab; the form already scrolled by the least amount. Nor
// does it scroll by keys that the controls leave alone (Page Up, Page Down, the
// arrows): the content moves only by the scroll bars and by the focus.
class LeastScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

} // namespace

TForm::TForm(QWidget* owner) : QWidget(owner, Qt::Window) {
    scroller_ = new LeastScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidgetResizable(false);
    scroller_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    client_ = new QWidget;
    client_->setAutoFillBackground(true);
    scroller_->setWidget(client_);
    scroller_->viewport()->setAutoFillBackground(true);
    for (QScrollBar* bar : {scroller_->horizontalScrollBar(), scroller_->verticalScrollBar()}) {
        bar->setSingleStep(kScrollArrowStep);
        bar->setTracking(false);
        bar->setFocusPolicy(Qt::NoFocus);
    }
    connect(qApp, &QApplication::focusChanged, this, &TForm::OnFocusChanged);
    settleTimer_.setInterval(kFrameSettleIntervalMs);
    connect(&settleTimer_, &QTimer::timeout, this, &TForm::CheckFrameSettled);
}

TForm::~TForm() {
    // Destroying the children moves the focus, and the notice must not reach a
    // form that is already half destroyed.
    disconnect(qApp, nullptr, this, nullptr);
}

void TForm::SetDesignedFrame(const QRect& outer) {
    designedFrame_ = outer;
    fittedMargins_ = QMargins();
    fittedClientSize_ = outer.size();
    move(outer.topLeft());
    resize(outer.size());
}

void TForm::SetColor(const QColor& color) {
    for (QWidget* surface : {client_, scroller_->viewport()}) {
        QPalette palette = surface->palette();
        palette.setColor(QPalette::Window, color);
        surface->setPalette(palette);
    }
}

QColor TForm::Color() const {
    return client_->palette().color(QPalette::Window);
}

void TForm::AddComponent(const QString& name, QWidget* component) {
    components_.emplace_back(name, component);
    component->installEventFilter(this);
    UpdateContentExtent();
}

QWidget* TForm::FindComponent(const QString& name) const {
    for (const auto& [componentName, component] : components_) {
        if (componentName.compare(name, Qt::CaseInsensitive) == 0) {
            return component;
        }
    }
    return nullptr;
}

void TForm::PublishMethod(const QString& name, Method method) {
    methods_[name] = std::move(method);
}

const TForm::Method* TForm::FindMethod(const QString& name) const {
    const auto found = methods_.find(name);
    return found == methods_.end() ? nullptr : &found->second;
}

QString TForm::BindPublishedFields() {
    for (const auto& [name, bind] : fields_) {
        if (!bind(FindComponent(name))) {
            return name;
        }
    }
    return {};
}

QSize TForm::ContentExtent() const {
    QSize extent(0, 0);
    for (const auto& [name, component] : components_) {
        if (component->isVisibleTo(client_)) {
            extent = extent.expandedTo(
                QSize(component->geometry().right() + 1, component->geometry().bottom() + 1));
        }
    }
    return extent;
}

void TForm::UpdateContentExtent() {
    const QSize extent = ContentExtent();
    if (client_->size() != extent) {
        client_->resize(extent);
    }
}

void TForm::ScrollIntoView(QWidget* control) {
    const QRect area(control->mapTo(client_, QPoint(0, 0)), control->size());
    const QSize visible = scroller_->viewport()->size();
    ShowSpan(scroller_->horizontalScrollBar(), area.x(), area.width(), visible.width());
    ShowSpan(scroller_->verticalScrollBar(), area.y(), area.height(), visible.height());
}

void TForm::OnFocusChanged(QWidget*, QWidget* now) {
    if (now != nullptr && now != client_ && client_->isAncestorOf(now)) {
        everFocused_ = true;
        ScrollIntoView(now);
    }
}

void TForm::FocusFirstControlOnce() {
    if (everFocused_) {
        return;
    }
    everFocused_ = true;
    QWidget* first = client_->nextInFocusChain();
    while (first != client_ &&
           !(first->isVisible() && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus) &&
             client_->isAncestorOf(first))) {
        first = first->nextInFocusChain();
    }
    if (first == client_) {
        return;
    }
    first->setFocus(Qt::ActiveWindowFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(first)) {
        edit->selectAll();
    }
}

void TForm::FitOuterFrame() {
    // The frame's margins are known only once the window manager has framed the
    // window, and they may still change after the first normal-state event
    // (a window shown maximised first reports its maximised margins). The client
    // is refitted while the margins change, as long as the user has not resized
    // the window since.
    if (designedFrame_.isEmpty() || windowState() != Qt::WindowNoState ||
        size() != fittedClientSize_) {
        return;
    }
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins drawn(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (drawn.isNull()) {
        return;
    }
    // The system's own rectangle of the window is the designed one, borders
    // that it keeps invisible included.
    const QMargins invisible =
        windowHandle() != nullptr ? Platform::InvisibleFrameMargins(*windowHandle()) : QMargins();
    const QMargins margins = drawn + invisible;
    if (margins == fittedMargins_) {
        return;
    }
    fittedMargins_ = margins;
    fittedClientSize_ = designedFrame_.size().shrunkBy(margins);
    resize(fittedClientSize_);
    if (!invisible.isNull()) {
        move(designedFrame_.topLeft() + QPoint(invisible.left(), invisible.top()));
    }
}

void TForm::WatchFrameSettling() {
    FitOuterFrame();
    settleChecksLeft_ = kFrameSettleChecks;
    if (!settleTimer_.isActive()) {
        settleTimer_.start();
    }
}

void TForm::CheckFrameSettled() {
    FitOuterFrame();
    if (--settleChecksLeft_ <= 0) {
        settleTimer_.stop();
    }
}

bool TForm::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        FocusFirstControlOnce();
        break;
    case QEvent::Resize:
        // No layout: a layout would give the window a minimum size, and the
        // window may be made as small as the window manager allows.
        scroller_->setGeometry(rect());
        WatchFrameSettling();
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::WindowStateChange:
        WatchFrameSettling();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        UpdateContentExtent();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Forms are made by their own code, never by the reader: the kind has no maker.
const ComponentClass& TForm::Class() {
    static const ComponentClass kind = [] {
        // The geometry is the designed frame's, from which the window is fitted.
        std::vector<ComponentClass::Property> properties = ComponentClass::GeometryProperties(
            [](QWidget& form) { return static_cast<TForm&>(form).DesignedFrame(); },
            [](QWidget& form, QRect frame) { static_cast<TForm&>(form).SetDesignedFrame(frame); });
        for (ComponentClass::Property& font : ComponentClass::FontProperties()) {
            properties.push_back(std::move(font));
        }
        properties.insert(
            properties.end(),
            {
                {QStringLiteral("Caption"), Published::Value(&TForm::setWindowTitle)},
                {QStringLiteral("Color"), Published::Value(&TForm::SetColor)},
                // From half to ten times the classic resolution: a layout made
                // for anything else is no window anyone designed.
                {QStringLiteral("PixelsPerInch"), Published::Value(&TForm::SetPixelsPerInch),
                 ComponentClass::Range(
                     48, 960, QStringLiteral("needs a resolution from 48 to 960 dots per inch"))},
                {QStringLiteral("TextHeight"), Published::Value(&TForm::SetTextHeight),
                 ComponentClass::Range(1, 32767,
                                       QStringLiteral("needs a line height of at least 1 pixel"))},
            });
        return ComponentClass{QStringLiteral("TForm"), {}, std::move(properties), {}};
    }();
    return kind;
}
