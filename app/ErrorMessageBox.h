#pragma once

#include "app/WrappedText.h"

#include <QMessageBox>
#include <optional>

class QLabel;
class QScrollArea;

// The error box. Qt's message box cuts a word wider than the box off (it never
// breaks inside a word) and grows past the screen with a long text; this one
// keeps Qt's box for every text that fits, and otherwise shows the text broken
// inside words where it must, in a box no larger than the screen's available
// area, scrolling the text when it is taller.
//
// Qt measures its box's text many times over; a text longer than any screen
// shows in Qt's box (an entry pasted by the megabyte) is measured by the box's
// own layout alone, once: Qt sizes its box around the text's beginning, and
// the label takes the whole text once it scrolls.
class ErrorMessageBox : public QMessageBox {
    Q_OBJECT
public:
    ErrorMessageBox(const QString& caption, const QString& text, QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitIntoScreen();
    QSize FrameExtent() const;
    void ShowTextScrolling(QSize text, QSize shown);
    bool MeasuredByQt() const;

    QString text_;
    QLabel* label_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    std::optional<WrappedText> wrapped_;
};
