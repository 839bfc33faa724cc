#include "output/core/CurvePrint.h"

#include "base/core/NumText.h"
#include "base/core/V.h"
#include "curve/core/CurveColours.h"
#include "base/core/CurveDisplay.h"
#include "output/core/TablePrint.h"
#include "platform/Surface.h"

#include <QCoreApplication>

void PrintKurve(V& v, CurveDisplay& curve, Surface& s, const ParameterInfo& p) {
    const CurveViewState screen = v;      // what the screen shows, put back at the end
    v.DruckModus = true;

    // Description above the curve, then two blank lines.
    v.DruckZeilen = 1;
    for (const QString& line : DescriptionLines(p.descr)) {
        s.SetCurrentX(1000);
        s.Print(line);
        ++v.DruckZeilen;
    }
    v.DruckZeilen += 2;

    // The whole series in the print layout.
    v.Ziel = &s;
    curve.ShowKurve();

    s.SetForeColor(CurveColour::Black);
    s.SetDrawStyle(Surface::StyleSolid);
    s.SetDrawWidth(1);
    s.SetCurrentY(v.KurveOben + v.KurveHoehe + 100);
    for (int i = 0; i < 4; ++i) s.Print(QString());

    const double L = NumText::RoundEven(v.KurveLinks - s.TextWidth(QStringLiteral("AA")));
    const double W = NumText::RoundEven(s.TextWidth(QCoreApplication::translate("CurvePrint", "untere Temperaturgrenze") + QStringLiteral("   ")) + v.KurveLinks);
    auto line = [&](const QString& label, const QString& wert) {
        s.SetCurrentX(L);
        s.Print(label, false);
        s.SetCurrentX(W);
        s.Print(wert);
    };
    line(QCoreApplication::translate("CurvePrint", "Dateiname:"), p.datName);
    s.Print(QString());
    line(QCoreApplication::translate("CurvePrint", "obere Temperaturgrenze"), p.obereGrenze + p.einheitText);
    line(QCoreApplication::translate("CurvePrint", "untere Temperaturgrenze"), p.untereGrenze + p.einheitText);
    line(QCoreApplication::translate("CurvePrint", "Intervallzeit "), p.intervallZeit + QCoreApplication::translate("CurvePrint", " sek"));
    line(QCoreApplication::translate("CurvePrint", "Anzahl Messwerte"), p.anzMesswerte);
    line(QCoreApplication::translate("CurvePrint", "Start-Datum"), StartDatumText(p.startDatumZeit));
    line(QCoreApplication::translate("CurvePrint", "Start-Zeit"), StartZeitText(p.startDatumZeit));

    const bool colour = s.ColorMode() == Surface::ColorModeColour;
    for (int k = 0; k < 2; ++k) {
        if (!ChannelBlockVisible(p, k)) continue;
        s.Print(QString());
        s.SetCurrentX(L);
        s.Print(k == 0 ? QCoreApplication::translate("CurvePrint", "Kanal 1  ") : QCoreApplication::translate("CurvePrint", "Kanal 2  "), false);
        // Legend: channel 1 solid; channel 2 dash-dot and thin on a monochrome printer.
        s.SetDrawStyle(k == 1 && !colour ? Surface::StyleDashDot : Surface::StyleSolid);
        s.SetDrawWidth(colour ? 2 : 1);
        s.SetCurrentY(s.CurrentY() + 100);
        s.LineStep(s.CurrentX(), s.CurrentY(), 1000, 0, CurveColour::Channel(k));
        s.Print(QString());
        s.SetDrawStyle(Surface::StyleSolid);
        s.SetDrawWidth(1);
        s.SetForeColor(CurveColour::Black);
        line(QCoreApplication::translate("CurvePrint", "Triggerschwelle"), p.threshold[k] + p.einheitText);
        s.SetCurrentX(L);
        s.Print(StartedText(p.triggerModus[k]));
        s.Print(QString());
        line(QCoreApplication::translate("CurvePrint", "kleinste Temperatur"), p.minText[k] + p.einheitText);
        line(QCoreApplication::translate("CurvePrint", "größte Temperatur"), p.maxText[k] + p.einheitText);
        line(QCoreApplication::translate("CurvePrint", "Durchschnitts-Temperatur"), p.meanText[k] + p.einheitText);
    }

    // Back to the screen: the same target, layout, view, zoom and cursor as before.
    static_cast<CurveViewState&>(v) = screen;
    const float cursor = v.CursorX;
    v.CursorX = 0;
    curve.DrawKurve();
    if (cursor > 0) curve.ShowCursor();
}
