#include "output/core/CurvePrint.h"

#include "app/core/NumText.h"
#include "app/core/Ops.h"
#include "app/core/V.h"
#include "output/core/TablePrint.h"
#include "platform/Surface.h"

namespace {

// The part of the shared state that a full redraw onto the printer changes and the
// screen needs back afterwards.
struct ViewState {
    Surface* Ziel;
    bool DruckModus;
    int DruckZeilen;
    double ZeitSchritt;
    int32_t ZeitAchseStart, ZeitAktuell;
    int AnzSichtbar, SichtStart, ZoomStufe, ZoomFaktor, CursorIndex;
    float CursorX;
    int Einheit, KurveLinks, KurveOben, KurveBreite, KurveHoehe, ZeitAchseY;
    double XFaktor, YFaktor, MessZaehler;
    std::array<double, 3> LetztesX;
    std::array<int, 3> LetztesY;

    static ViewState of(const V& v) {
        return {v.Ziel, v.DruckModus, v.DruckZeilen, v.ZeitSchritt, v.ZeitAchseStart, v.ZeitAktuell,
                v.AnzSichtbar, v.SichtStart, v.ZoomStufe, v.ZoomFaktor, v.CursorIndex, v.CursorX,
                v.Einheit, v.KurveLinks, v.KurveOben, v.KurveBreite, v.KurveHoehe, v.ZeitAchseY,
                v.XFaktor, v.YFaktor, v.MessZaehler, v.LetztesX, v.LetztesY};
    }
    void restore(V& v) const {
        v.Ziel = Ziel; v.DruckModus = DruckModus; v.DruckZeilen = DruckZeilen; v.ZeitSchritt = ZeitSchritt;
        v.ZeitAchseStart = ZeitAchseStart; v.ZeitAktuell = ZeitAktuell; v.AnzSichtbar = AnzSichtbar;
        v.SichtStart = SichtStart; v.ZoomStufe = ZoomStufe; v.ZoomFaktor = ZoomFaktor; v.CursorIndex = CursorIndex;
        v.CursorX = CursorX; v.Einheit = Einheit; v.KurveLinks = KurveLinks; v.KurveOben = KurveOben;
        v.KurveBreite = KurveBreite; v.KurveHoehe = KurveHoehe; v.ZeitAchseY = ZeitAchseY; v.XFaktor = XFaktor;
        v.YFaktor = YFaktor; v.MessZaehler = MessZaehler; v.LetztesX = LetztesX; v.LetztesY = LetztesY;
    }
};

const QColor Schwarz(0, 0, 0);
const QColor Kanal1Farbe(255, 0, 255);
const QColor Kanal2Farbe(0, 128, 0);

}  // namespace

void PrintKurve(V& v, Ops& ops, Surface& s, const ParameterInfo& p) {
    const ViewState screen = ViewState::of(v);
    v.DruckModus = true;

    // Description above the curve, then two blank lines.
    v.DruckZeilen = 1;
    for (const QString& zeile : BeschreibungZeilen(p.beschr)) {
        s.SetCurrentX(1000);
        s.Print(zeile);
        ++v.DruckZeilen;
    }
    v.DruckZeilen += 2;

    // The whole series in the print layout.
    v.Ziel = &s;
    callOp(ops.ShowKurve);

    s.SetForeColor(Schwarz);
    s.SetDrawStyle(Surface::StyleSolid);
    s.SetDrawWidth(1);
    s.SetCurrentY(v.KurveOben + v.KurveHoehe + 100);
    for (int i = 0; i < 4; ++i) s.Print(QString());

    const double L = NumText::RoundEven(v.KurveLinks - s.TextWidth(QStringLiteral("AA")));
    const double W = NumText::RoundEven(s.TextWidth(QStringLiteral("untere Temperaturgrenze   ")) + v.KurveLinks);
    auto zeile = [&](const QString& label, const QString& wert) {
        s.SetCurrentX(L);
        s.Print(label, false);
        s.SetCurrentX(W);
        s.Print(wert);
    };
    zeile(QStringLiteral("Dateiname:"), p.datName);
    s.Print(QString());
    zeile(QStringLiteral("obere Temperaturgrenze"), p.obereGrenze + p.einheitText);
    zeile(QStringLiteral("untere Temperaturgrenze"), p.untereGrenze + p.einheitText);
    zeile(QStringLiteral("Intervallzeit "), p.intervallZeit + QStringLiteral(" sek"));
    zeile(QStringLiteral("Anzahl Messwerte"), p.anzMesswerte);
    zeile(QStringLiteral("Start-Datum"), StartDatumText(p.startDatumZeit));
    zeile(QStringLiteral("Start-Zeit"), StartZeitText(p.startDatumZeit));

    const bool farbe = s.ColorMode() == Surface::ColorModeColour;
    for (int k = 0; k < 2; ++k) {
        if (!KanalBlockSichtbar(p, k)) continue;
        s.Print(QString());
        s.SetCurrentX(L);
        s.Print(k == 0 ? QStringLiteral("Kanal 1  ") : QStringLiteral("Kanal 2  "), false);
        // Legend: channel 1 solid; channel 2 dash-dot and thin on a monochrome printer.
        s.SetDrawStyle(k == 1 && !farbe ? Surface::StyleDashDot : Surface::StyleSolid);
        s.SetDrawWidth(farbe ? 2 : 1);
        s.SetCurrentY(s.CurrentY() + 100);
        s.LineStep(s.CurrentX(), s.CurrentY(), 1000, 0, k == 0 ? Kanal1Farbe : Kanal2Farbe);
        s.Print(QString());
        s.SetDrawStyle(Surface::StyleSolid);
        s.SetDrawWidth(1);
        s.SetForeColor(Schwarz);
        zeile(QStringLiteral("Triggerschwelle"), p.schwelle[k] + p.einheitText);
        s.SetCurrentX(L);
        s.Print(QStringLiteral("Die Messung wurde gestartet ") + StartArtText(p.triggerModus[k]) + QStringLiteral(" Triggerschwelle"));
        s.Print(QString());
        zeile(QStringLiteral("kleinste Temperatur"), p.minText[k] + p.einheitText);
        zeile(QStringLiteral("größte Temperatur"), p.maxText[k] + p.einheitText);
        zeile(QStringLiteral("Durchschnitts-Temperatur"), p.mittelText[k] + p.einheitText);
    }

    // Back to the screen: the same target, layout, view, zoom and cursor as before.
    screen.restore(v);
    const float cursor = v.CursorX;
    v.CursorX = 0;
    callOp(ops.DrawKurve);
    if (cursor > 0) callOp(ops.ShowCursor);
}
