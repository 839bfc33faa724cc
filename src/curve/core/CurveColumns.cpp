// A view with many values to one pixel column of its target, drawn column by column: the
// points DrawWert would join one by one, per channel and joined stretch in one polyline,
// of which each pixel column keeps its first, highest, lowest and last point.

#include "curve/core/CurveView.h"

#include "base/core/V.h"
#include "curve/core/ColumnTrace.h"
#include "curve/core/CurveColours.h"
#include "curve/core/WholeNumber.h"
#include "platform/Surface.h"

#include <algorithm>

using WholeNumber::Integer;

bool CurveView::columnWise(const Surface& s) const {
    const double column = s.PixelColumnWidth();
    if (!(column > 0) || !(v_.XFaktor > 0) || !(v_.XFaktor * 2 < column)) return false;
    // A monochrome printer draws channel 2 dash-dot: its pattern starts anew with every
    // segment, so it keeps them all.
    return !v_.DruckModus || s.ColorMode() == Surface::ColorModeColour;
}

void CurveView::drawColumnWise(Surface& s, const std::array<ChannelValues, 3>& channels, bool belowMissing) {
    const double column = s.PixelColumnWidth();
    std::array<ColumnTrace, 3> traces{ColumnTrace(column), ColumnTrace(column), ColumnTrace(column)};
    std::array<bool, 3> drawn{false, false, false};        // DrawWert would have drawn the channel
    std::array<int, 3> firstStretch{-1, -1, -1};           // the position of its first segment
    const double top = v_.ObereGrenze, bottom = v_.UntereGrenze;
    const double yFaktor = v_.YFaktor, kurveOben = v_.KurveOben;
    const double xFaktor = v_.XFaktor, kurveLinks = v_.KurveLinks;

    for (size_t kanal = 0; kanal < 3; ++kanal) {
        const ChannelValues& c = channels[kanal];
        ColumnTrace& trace = traces[kanal];
        // Each column keeps at most four points; a column is at least two positions wide.
        trace.reserve(size_t(std::min(c.count + 1, int(c.count * xFaktor / column) * 4 + 8)));
        for (int j = 0; j < c.count; ++j) {
            const double wert = c.values[j];
            if (belowMissing ? !(wert > KEIN_WERT) : wert == KEIN_WERT) continue;
            drawn[kanal] = true;
            const double gap = top - wert < 0 ? 0 : top - wert;
            const auto y = Integer(gap * yFaktor + kurveOben);
            if (!y) continue;
            const int pos = c.from + j;
            const QPointF p(pos * xFaktor + kurveLinks, *y);
            // As DrawWert: a segment from the channel's last point, only to a value strictly
            // between the limits and not at the first position.
            if (pos != 0 && bottom < wert && wert < top) {
                if (!trace.open()) trace.moveTo(QPointF(v_.LetztesX[kanal], v_.LetztesY[kanal]));
                if (firstStretch[kanal] < 0) firstStretch[kanal] = pos;
                trace.lineTo(p);
            } else {
                trace.moveTo(p);
            }
            v_.LetztesX[kanal] = p.x();
            v_.LetztesY[kanal] = *y;
        }
        trace.finish();
    }

    // The screen paints each pen's lines in the order the pens were first used; channel 1
    // comes first unless channel 2's first segment lies before its own.
    auto earlier = [](int a, int b) { return b < 0 ? a : a < 0 ? b : std::min(a, b); };
    const int green = earlier(firstStretch[1], firstStretch[2]);
    const bool greenFirst = green >= 0 && (firstStretch[0] < 0 || green < firstStretch[0]);
    const std::array<size_t, 3> sequence = greenFirst ? std::array<size_t, 3>{1, 2, 0} : std::array<size_t, 3>{0, 1, 2};

    bool anyOne = false;
    for (size_t kanal : sequence) {
        if (!drawn[kanal]) continue;
        anyOne = true;
        s.SetDrawWidth(v_.DruckModus ? 1 : 2);
        s.SetDrawStyle(Surface::StyleSolid);
        const QColor& colour = kanal != 0 ? CurveColour::Channel2 : CurveColour::Channel1;
        if (kanal != 0) s.SetForeColor(colour);
        const auto& points = traces[kanal].points();
        for (const auto& [of, until] : traces[kanal].stretches()) s.Polyline(points.data() + of, until - of, colour);
    }
    if (anyOne) {
        s.SetDrawStyle(Surface::StyleSolid);
        s.SetDrawWidth(1);
    }
}
