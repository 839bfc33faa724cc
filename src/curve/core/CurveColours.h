#pragma once
// The colours of the curve, the same on the screen and on paper: black for axes, labels
// and text, magenta for channel 1, green for channel 2.

#include <QColor>

namespace KurvenFarbe {
inline const QColor Schwarz(0, 0, 0);
inline const QColor Kanal1(255, 0, 255);
inline const QColor Kanal2(0, 128, 0);
// The colour of channel 0 or 1.
inline const QColor& Kanal(int kanal) { return kanal == 1 ? Kanal2 : Kanal1; }
}  // namespace KurvenFarbe
