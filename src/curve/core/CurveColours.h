#pragma once
// The colours of the curve, the same on the screen and on paper: black for axes, labels
// and text, magenta for channel 1, green for channel 2.

#include <QColor>

namespace CurveColour {
inline const QColor Black(0, 0, 0);
inline const QColor Channel1(255, 0, 255);
inline const QColor Channel2(0, 128, 0);
// The colour of channel 0 or 1.
inline const QColor& Channel(int kanal) { return kanal == 1 ? Channel2 : Channel1; }
}  // namespace CurveColour
