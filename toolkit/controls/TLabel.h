#pragma once

#include <QWidget>

class ComponentClass;

// A caption drawn on its parent's surface: opaque in the parent's colour, one
// line, sized to its text. It never takes the focus and reacts to no input.
class TLabel : public QWidget {
    Q_OBJECT
public:
    // What a window description may set on this kind of control.
    static const ComponentClass& Class();

    explicit TLabel(QWidget* parent = nullptr);

    const QString& Caption() const { return caption_; }
    // Setting the text it already has does nothing at all, not even a repaint.
    void SetCaption(const QString& caption);

    // Width and height of the caption in the label's font on one line, tabs
    // expanded, ampersands as mnemonics; an empty caption measures as one space.
    QSize MeasuredSize() const;
    // Takes the measured size, keeping the left and top edges; repaints the area given up.
    void AdjustSize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString caption_;
};
