// A view with many values to one pixel column of its target, drawn column by column: the
// points DrawWert would join one by one, per channel and joined stretch in one polyline,
// of which each pixel column keeps its first, highest, lowest and last point.

#include "curve/core/CurveView.h"

#include "base/core/V.h"
#include "curve/core/ColumnTrace.h"
#include "curve/core/CurveColours.h"
#include "curve/core/WholeNumber.h"
#include "platform/Surface.h"

using WholeNumber::Integer;

bool CurveView::columnWise(const Surface& s) const {
    const double spalte = s.PixelColumnWidth();
    if (!(spalte > 0) || !(v_.XFaktor > 0) || !(v_.XFaktor * 2 < spalte)) return false;
    // A monochrome printer draws channel 2 dash-dot: its pattern starts anew with every
    // segment, so it keeps them all.
    return !v_.DruckModus || s.ColorMode() == Surface::ColorModeColour;
}

void CurveView::drawColumnWise(Surface& s, const std::array<ChannelValues, 3>& channels, bool belowMissing) {
    const double spalte = s.PixelColumnWidth();
    std::array<ColumnTrace, 3> traces{ColumnTrace(spalte), ColumnTrace(spalte), ColumnTrace(spalte)};
    std::array<bool, 3> gezeichnet{false, false, false};   // DrawWert would have drawn the channel
    std::array<int, 3> ersteStrecke{-1, -1, -1};           // the position of its first segment
    const double oben = v_.ObereGrenze, unten = v_.UntereGrenze;
    const double yFaktor = v_.YFaktor, kurveOben = v_.KurveOben;
    const double xFaktor = v_.XFaktor, kurveLinks = v_.KurveLinks;

    for (size_t kanal = 0; kanal < 3; ++kanal) {
        const ChannelValues& c = channels[kanal];
        ColumnTrace& trace = traces[kanal];
        for (int j = 0; j < c.count; ++j) {
            const double wert = c.values[j];
            if (belowMissing ? !(wert > KEIN_WERT) : wert == KEIN_WERT) continue;
            gezeichnet[kanal] = true;
            const double abstand = oben - wert < 0 ? 0 : oben - wert;
            const auto y = Integer(abstand * yFaktor + kurveOben);
            if (!y) continue;
            const int pos = c.from + j;
            const QPointF p(pos * xFaktor + kurveLinks, *y);
            // As DrawWert: a segment from the channel's last point, only to a value strictly
            // between the limits and not at the first position.
            if (pos != 0 && unten < wert && wert < oben) {
                if (!trace.open()) trace.moveTo(QPointF(v_.LetztesX[kanal], v_.LetztesY[kanal]));
                if (ersteStrecke[kanal] < 0) ersteStrecke[kanal] = pos;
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
    auto frueher = [](int a, int b) { return b < 0 ? a : a < 0 ? b : std::min(a, b); };
    const int gruen = frueher(ersteStrecke[1], ersteStrecke[2]);
    const bool gruenZuerst = gruen >= 0 && (ersteStrecke[0] < 0 || gruen < ersteStrecke[0]);
    const std::array<size_t, 3> folge = gruenZuerst ? std::array<size_t, 3>{1, 2, 0} : std::array<size_t, 3>{0, 1, 2};

    bool irgendeiner = false;
    for (size_t kanal : folge) {
        if (!gezeichnet[kanal]) continue;
        irgendeiner = true;
        s.SetDrawWidth(v_.DruckModus ? 1 : 2);
        s.SetDrawStyle(Surface::StyleSolid);
        const QColor& farbe = kanal != 0 ? KurvenFarbe::Kanal2 : KurvenFarbe::Kanal1;
        if (kanal != 0) s.SetForeColor(farbe);
        const auto& punkte = traces[kanal].points();
        for (const auto& [von, bis] : traces[kanal].stretches()) s.Polyline(punkte.data() + von, bis - von, farbe);
    }
    if (irgendeiner) {
        s.SetDrawStyle(Surface::StyleSolid);
        s.SetDrawWidth(1);
    }
}
