#include "app/core/Hints.h"

#include <QCoreApplication>
#include <QHash>

QString FocusHint(const QString& controlName) {
    static const QHash<QString, const char*> hints = {
        {QStringLiteral("cboStartTrigger"), QT_TRANSLATE_NOOP("Hints", " Richtung, in der die Triggerschwelle überschritten werden muß")},
        {QStringLiteral("cboVerkn"), QT_TRANSLATE_NOOP("Hints", " Verknüpfung der Kanäle beim Trigger")},
        {QStringLiteral("cmdHeute"), QT_TRANSLATE_NOOP("Hints", " Trägt die aktuelle Zeit als Start-Zeit ein")},
        {QStringLiteral("cmdMessung_Start"), QT_TRANSLATE_NOOP("Hints", " Messung starten mit Zeit/Trigger-Option")},
        {QStringLiteral("txtAnzMesswerte"), QT_TRANSLATE_NOOP("Hints", " Anzahl der Messwerte für die aktuelle Messreihe")},
        {QStringLiteral("txtBeschr"), QT_TRANSLATE_NOOP("Hints", " Beschreibung der Messung ( beliebiger Text )")},
        {QStringLiteral("txtIntervallZeit"), QT_TRANSLATE_NOOP("Hints", " Zeit zwischen zwei Messungen ( max 32000 sek )")},
        {QStringLiteral("txtJahr"), QT_TRANSLATE_NOOP("Hints", " Start-Zeit Jahr (z.B. 1995)")},
        {QStringLiteral("txtMessWert"), QT_TRANSLATE_NOOP("Hints", " letzter Messwert, der empfangen wurde")},
        {QStringLiteral("txtMin"), QT_TRANSLATE_NOOP("Hints", " Start-Zeit Minuten (0 .. 59)")},
        {QStringLiteral("txtMonat"), QT_TRANSLATE_NOOP("Hints", " Start-Zeit Monat (0..12)")},
        {QStringLiteral("txtObereGrenze"), QT_TRANSLATE_NOOP("Hints", " Temperatur-Obergrenze für Graphik")},
        {QStringLiteral("txtStd"), QT_TRANSLATE_NOOP("Hints", " Start-Zeit Stunden (0 .. 23)")},
        {QStringLiteral("txtTag"), QT_TRANSLATE_NOOP("Hints", " Start-Zeit Tag (0..31)")},
        {QStringLiteral("txtTimeOut"), QT_TRANSLATE_NOOP("Hints", " TimeOut beim Laden vom Messgerät ( 0 = unendlich )")},
        {QStringLiteral("txtTriggerschwelle"), QT_TRANSLATE_NOOP("Hints", " Temperatur für die Triggerschwelle")},
        {QStringLiteral("txtUntereGrenze"), QT_TRANSLATE_NOOP("Hints", " Temperatur-Untergrenze für Graphik")},
    };
    const char* hint = hints.value(controlName);
    return hint ? QCoreApplication::translate("Hints", hint) : QString();
}

QString TabHint(int index) {
    switch (index) {
    case 0: return QCoreApplication::translate("Hints", " Parameter einstellen");
    case 1: return QCoreApplication::translate("Hints", " Start-Zeitpukt einstellen");
    case 2: return QCoreApplication::translate("Hints", " Triggerbedingung für Start-Messung einstellen");
    case 3: return QCoreApplication::translate("Hints", " Triggerbedingung für Stop-Messung einstellen");
    case 4: return QCoreApplication::translate("Hints", " Min / Max / Durchschnitt");
    case 5: return QCoreApplication::translate("Hints", " Triggerbedingung für Überwachung einstellen");
    case 6: return QCoreApplication::translate("Hints", "Anzeigen der Messwerte als Messkurve");
    default: return QString();
    }
}

QString ToolTipText(const QString& controlName) {
    static const QHash<QString, const char*> tips = {
        {QStringLiteral("txtIntervallZeit"), QT_TRANSLATE_NOOP("Hints", "Zeitraum zwischen zwei Messungen")},
        {QStringLiteral("txtAnzMesswerte"), QT_TRANSLATE_NOOP("Hints", "Anzahl der Messungen bzw zu übertragenden Messwerte")},
        {QStringLiteral("txtUntereGrenze"), QT_TRANSLATE_NOOP("Hints", "unterer Skalenwert für Messkurve")},
        {QStringLiteral("txtObereGrenze"), QT_TRANSLATE_NOOP("Hints", "oberer Skalenwert für Messkurve")},
        {QStringLiteral("cmdGrenze"), QT_TRANSLATE_NOOP("Hints", "passt obere und untere Skalen-Temperatur an die vorhandenen Mess-Werte an")},
        {QStringLiteral("txtZoom"), QT_TRANSLATE_NOOP("Hints", "Zoomfaktor (1-128)")},
        {QStringLiteral("cmdZoomIn"), QT_TRANSLATE_NOOP("Hints", "Anzeige vergrössern")},
        {QStringLiteral("cmdZoomOut"), QT_TRANSLATE_NOOP("Hints", "Anzeige verkleinern")},
        {QStringLiteral("txtCursorPos"), QT_TRANSLATE_NOOP("Hints", "Zeitangabe für die ausgewählte Position")},
        {QStringLiteral("cmdMessung_Start"), QT_TRANSLATE_NOOP("Hints", "Starten einer Online-Messung")},
        {QStringLiteral("cmdMessung_Stop"), QT_TRANSLATE_NOOP("Hints", "Beenden einer Online-Messung")},
    };
    const char* tip = tips.value(controlName);
    return tip ? QCoreApplication::translate("Hints", tip) : QString();
}
