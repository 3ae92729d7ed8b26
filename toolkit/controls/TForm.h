#pragma once

#include "toolkit/controls/Events.h"

#include <QMargins>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <variant>
#include <vector>

class QScrollArea;

// A form's field for the control of the same name in its description.
#define MEAN_PUBLISHED(Class, Name) Class* Name = PublishField<Class>(&Name, #Name)

class ComponentClass;

// A top-level window laid out by absolute positions on a client surface that
// scrolls when the window is smaller than its content. Its controls are named
// components created from a stored description (FormReader).
class TForm : public QWidget {
    Q_OBJECT
public:
    // What a window description may set on a form.
    static const ComponentClass& Class();

    using Method = std::variant<TNotifyEvent, TMouseEvent>;

    explicit TForm(QWidget* owner = nullptr);
    ~TForm() override;

    // The surface the controls stand on: its coordinates are the client coordinates.
    QWidget* ClientArea() const { return client_; }
    QScrollArea* Scroller() const { return scroller_; }

    // Outer position and size, frame and title bar included; never scaled.
    void SetDesignedFrame(const QRect& outer);
    QRect DesignedFrame() const { return designedFrame_; }
    void SetColor(const QColor& color);
    QColor Color() const;

    int PixelsPerInch() const { return pixelsPerInch_; }
    int TextHeight() const { return textHeight_; }
    void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
    void SetTextHeight(int value) { textHeight_ = value; }

    // Components in creation order, found by name.
    void AddComponent(const QString& name, QWidget* component);
    QWidget* FindComponent(const QString& name) const;
    const std::vector<std::pair<QString, QWidget*>>& Components() const { return components_; }

    // Handlers that the description may bind by name.
    void PublishMethod(const QString& name, Method method);
    const Method* FindMethod(const QString& name) const;

    // A field the reader sets to the control of its name once the form is read;
    // gives the field's value until then (none). Declare fields with MEAN_PUBLISHED.
    template <class Control> Control* PublishField(Control** field, const char* name) {
        fields_.push_back({QString::fromLatin1(name), [field](QWidget* control) {
                               *field = qobject_cast<Control*>(control);
                               return *field != nullptr;
                           }});
        return nullptr;
    }
    // Binds each published field to its control; gives the name of the first
    // field whose control the form lacks, or an empty name when all are bound.
    QString BindPublishedFields();

    // Scrolls by the least amount that shows the whole control; a control larger
    // than the visible area is aligned at its left or top edge.
    void ScrollIntoView(QWidget* control);

    // Largest right and bottom edge of the visible controls, unscrolled.
    QSize ContentExtent() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateContentExtent();
    void FitOuterFrame();
    void WatchFrameSettling();
    void CheckFrameSettled();
    void FocusFirstControlOnce();
    void OnFocusChanged(QWidget* old, QWidget* now);

    QScrollArea* scroller_;
    QWidget* client_;
    std::vector<std::pair<QString, QWidget*>> components_;
    std::map<QString, Method> methods_;
    std::vector<std::pair<QString, std::function<bool(QWidget*)>>> fields_;
    QRect designedFrame_;
    QMargins fittedMargins_;
    QSize fittedClientSize_;
    QTimer settleTimer_;
    int settleChecksLeft_ = 0;
    bool everFocused_ = false;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
};
