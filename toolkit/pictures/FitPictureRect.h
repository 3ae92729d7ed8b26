#pragma once

#include <QRect>

// Where a box draws its picture, in box coordinates: a picture that is larger
// than the box (or any picture when stretching) is scaled, keeping its aspect
// ratio when proportional; it sits at the top-left corner unless centred.
QRect FitPictureRect(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, bool stretch,
                     bool proportional, bool center);
