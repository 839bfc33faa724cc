#pragma once
// The curve printed as one document: description, the whole series drawn by the curve
// code in the print layout, then the parameter block with a legend line per channel.
// The screen is left as it was: drawing target, layout, view, zoom and cursor.

#include "output/core/ParameterText.h"

struct V;
class CurveDisplay;
class Surface;

// Draws the document onto `printer` (the caller has set the printer up and ends the
// document afterwards). Restores the curve area's state when done.
void PrintKurve(V& v, CurveDisplay& curve, Surface& printer, const ParameterInfo& p);
