#pragma once

#include <QString>

class QWidget;

// The modal error box: the text, the caption, one OK button and the stop icon;
// closed by OK, Enter or Esc. Without an owner it stands alone.
void ShowErrorBox(const QString& caption, const QString& text, QWidget* owner);
