#pragma once
// Fitting a logo picture into its box: a picture is shrunk (never enlarged) to the box
// height, then to the box width, keeping its aspect ratio, and centred in the box.

#include <QRectF>
#include <QSizeF>

// The box keeps its width as a floating value and its height rounded to a whole number.
// Returns the picture's place and size; an empty picture size gives an empty rectangle
// at the box's top left.
QRectF FitLogo(const QRectF& box, const QSizeF& picture);

// Top left of a box of the given size centred in an area of the given size.
QPointF CentreIn(const QSizeF& area, const QSizeF& box);
