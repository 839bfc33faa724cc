#include "output/core/CurvePrint.h"

#include "base/core/NumText.h"
#include "base/core/V.h"
#include "curve/core/CurveColours.h"
#include "base/core/CurveDisplay.h"
#include "output/core/TablePrint.h"
#include "platform/Surface.h"

void PrintKurve(V& v, CurveDisplay& kurve, Surface& s, const ParameterInfo& p) {
    const KurvenAnsicht bildschirm = v;   // what the screen shows, put back at the end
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
    kurve.ShowKurve();

    s.SetForeColor(KurvenFarbe::Schwarz);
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
        s.LineStep(s.CurrentX(), s.CurrentY(), 1000, 0, KurvenFarbe::Kanal(k));
        s.Print(QString());
        s.SetDrawStyle(Surface::StyleSolid);
        s.SetDrawWidth(1);
        s.SetForeColor(KurvenFarbe::Schwarz);
        zeile(QStringLiteral("Triggerschwelle"), p.schwelle[k] + p.einheitText);
        s.SetCurrentX(L);
        s.Print(QStringLiteral("Die Messung wurde gestartet ") + StartArtText(p.triggerModus[k]) + QStringLiteral(" Triggerschwelle"));
        s.Print(QString());
        zeile(QStringLiteral("kleinste Temperatur"), p.minText[k] + p.einheitText);
        zeile(QStringLiteral("größte Temperatur"), p.maxText[k] + p.einheitText);
        zeile(QStringLiteral("Durchschnitts-Temperatur"), p.mittelText[k] + p.einheitText);
    }

    // Back to the screen: the same target, layout, view, zoom and cursor as before.
    static_cast<KurvenAnsicht&>(v) = bildschirm;
    const float cursor = v.CursorX;
    v.CursorX = 0;
    kurve.DrawKurve();
    if (cursor > 0) kurve.ShowCursor();
}
