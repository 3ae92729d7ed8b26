#pragma once

class QWidget;

// Median time of a full, immediate repaint of `widget`, in milliseconds.
double MedianRepaintMilliseconds(QWidget& widget);
