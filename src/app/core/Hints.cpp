#include "app/core/Hints.h"

#include <QHash>

QString FocusHint(const QString& controlName) {
    static const QHash<QString, QString> hints = {
        {QStringLiteral("cboStartTrigger"), QStringLiteral(" Richtung, in der die Triggerschwelle überschritten werden muß")},
        {QStringLiteral("cboVerkn"), QStringLiteral(" Verknüpfung der Kanäle beim Trigger")},
        {QStringLiteral("cmdHeute"), QStringLiteral(" Trägt die aktuelle Zeit als Start-Zeit ein")},
        {QStringLiteral("cmdMessung_Start"), QStringLiteral(" Messung starten mit Zeit/Trigger-Option")},
        {QStringLiteral("txtAnzMesswerte"), QStringLiteral(" Anzahl der Messwerte für die aktuelle Messreihe")},
        {QStringLiteral("txtBeschr"), QStringLiteral(" Beschreibung der Messung ( beliebiger Text )")},
        {QStringLiteral("txtIntervallZeit"), QStringLiteral(" Zeit zwischen zwei Messungen ( max 32000 sek )")},
        {QStringLiteral("txtJahr"), QStringLiteral(" Start-Zeit Jahr (z.B. 1995)")},
        {QStringLiteral("txtMessWert"), QStringLiteral(" letzter Messwert, der empfangen wurde")},
        {QStringLiteral("txtMin"), QStringLiteral(" Start-Zeit Minuten (0 .. 59)")},
        {QStringLiteral("txtMonat"), QStringLiteral(" Start-Zeit Monat (0..12)")},
        {QStringLiteral("txtObereGrenze"), QStringLiteral(" Temperatur-Obergrenze für Graphik")},
        {QStringLiteral("txtStd"), QStringLiteral(" Start-Zeit Stunden (0 .. 23)")},
        {QStringLiteral("txtTag"), QStringLiteral(" Start-Zeit Tag (0..31)")},
        {QStringLiteral("txtTimeOut"), QStringLiteral(" TimeOut beim Laden vom Messgerät ( 0 = unendlich )")},
        {QStringLiteral("txtTriggerschwelle"), QStringLiteral(" Temperatur für die Triggerschwelle")},
        {QStringLiteral("txtUntereGrenze"), QStringLiteral(" Temperatur-Untergrenze für Graphik")},
    };
    return hints.value(controlName);
}

QString TabHint(int index) {
    switch (index) {
    case 0: return QStringLiteral(" Parameter einstellen");
    case 1: return QStringLiteral(" Start-Zeitpukt einstellen");
    case 2: return QStringLiteral(" Triggerbedingung für Start-Messung einstellen");
    case 3: return QStringLiteral(" Triggerbedingung für Stop-Messung einstellen");
    case 4: return QStringLiteral(" Min / Max / Durchschnitt");
    case 5: return QStringLiteral(" Triggerbedingung für Überwachung einstellen");
    case 6: return QStringLiteral("Anzeigen der Messwerte als Messkurve");
    default: return QString();
    }
}

QString ToolTipText(const QString& controlName) {
    static const QHash<QString, QString> tips = {
        {QStringLiteral("txtIntervallZeit"), QStringLiteral("Zeitraum zwischen zwei Messungen")},
        {QStringLiteral("txtAnzMesswerte"), QStringLiteral("Anzahl der Messungen bzw zu übertragenden Messwerte")},
        {QStringLiteral("txtUntereGrenze"), QStringLiteral("unterer Skalenwert für Messkurve")},
        {QStringLiteral("txtObereGrenze"), QStringLiteral("oberer Skalenwert für Messkurve")},
        {QStringLiteral("cmdGrenze"), QStringLiteral("passt obere und untere Skalen-Temperatur an die vorhandenen Mess-Werte an")},
        {QStringLiteral("txtZoom"), QStringLiteral("Zoomfaktor (1-128)")},
        {QStringLiteral("cmdZoomIn"), QStringLiteral("Anzeige vergrössern")},
        {QStringLiteral("cmdZoomOut"), QStringLiteral("Anzeige verkleinern")},
        {QStringLiteral("txtCursorPos"), QStringLiteral("Zeitangabe für die ausgewählte Position")},
        {QStringLiteral("cmdMessung_Start"), QStringLiteral("Starten einer Online-Messung")},
        {QStringLiteral("cmdMessung_Stop"), QStringLiteral("Beenden einer Online-Messung")},
    };
    return tips.value(controlName);
}
