#include "output/core/ParameterText.h"

#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "base/core/V.h"
#include "files/core/HedFile.h"

#include <QCoreApplication>

bool ChannelBlockVisible(const ParameterInfo& p, int k) { return p.kanalModus == 2 || p.aktKanal == k; }

QString StartedText(int triggerModus) {
    switch (triggerModus) {
    case 1: return QCoreApplication::translate("ParameterText", "Die Messung wurde gestartet nach dem Unterschreiten der Triggerschwelle");
    case 2: return QCoreApplication::translate("ParameterText", "Die Messung wurde gestartet nach dem Überschreiten der Triggerschwelle");
    case 0: return QCoreApplication::translate("ParameterText", "Die Messung wurde gestartet ohne Triggerschwelle");
    default: return QCoreApplication::translate("ParameterText", "Die Messung wurde gestartet  Triggerschwelle");
    }
}

QString StartDatumText(double v) {
    return NumText::Pattern(DateValue::Day(v), 2) + QLatin1Char('.') + NumText::Pattern(DateValue::Month(v), 2) +
           QLatin1Char('.') + NumText::Pattern(DateValue::Year(v) % 100, 2);
}

QString StartZeitText(double v) {
    return NumText::Pattern(DateValue::Hour(v), 2) + QLatin1Char(':') + NumText::Pattern(DateValue::Minute(v), 2);
}

QString ParameterText(const ParameterInfo& p) {
    const QChar CR(13), LF(10);
    QString t;
    t += QCoreApplication::translate("ParameterText", "Dateiname:  ") + p.datName + CR;
    t += QCoreApplication::translate("ParameterText", "obere Temperaturgrenze  = ") + p.obereGrenze + p.einheitText + CR;
    t += QCoreApplication::translate("ParameterText", "untere Temperaturgrenze  = ") + p.untereGrenze + p.einheitText + CR;
    t += QCoreApplication::translate("ParameterText", "Intervallzeit  = ") + p.intervallZeit + QCoreApplication::translate("ParameterText", " sek") + CR;
    t += QCoreApplication::translate("ParameterText", "Anzahl Messwerte = ") + p.anzMesswerte + CR;
    t += QCoreApplication::translate("ParameterText", "Start-Datum = ") + StartDatumText(p.startDatumZeit) + CR;
    t += QCoreApplication::translate("ParameterText", "Start-Zeit = ") + StartZeitText(p.startDatumZeit) + CR;
    for (int k = 0; k < 2; ++k) {
        if (!ChannelBlockVisible(p, k)) continue;
        t += (k == 0 ? QCoreApplication::translate("ParameterText", "Kanal 1") : QCoreApplication::translate("ParameterText", "Kanal 2")) + CR;
        t += QCoreApplication::translate("ParameterText", "Triggerschwelle  = ") + p.threshold[k] + p.einheitText + CR;
        t += StartedText(p.triggerModus[k]) + CR;
        t += QCoreApplication::translate("ParameterText", "kleinste Temperatur  = ") + p.minText[k] + p.einheitText + CR;
        t += QCoreApplication::translate("ParameterText", "größte Temperatur  = ") + p.maxText[k] + p.einheitText + CR;
        t += QCoreApplication::translate("ParameterText", "Durchschnitts-Temperatur  = ") + p.meanText[k] + p.einheitText;
        if (k == 0) t += QString(LF) + CR;
        else t += CR;
    }
    t += p.descr;
    return t;
}

ParameterInfo ParameterInfoFromHeader(const HedData& d, const V& v) {
    ParameterInfo p;
    p.datName = v.DatName;
    p.obereGrenze = NumText::Regional(d.ObereGrenze);
    p.untereGrenze = NumText::Regional(d.UntereGrenze);
    p.intervallZeit = NumText::Regional(d.IntervallZeit);
    p.anzMesswerte = NumText::Whole(d.AnzMesswerte);
    p.startDatumZeit = DateValue::DateSerial(d.Year, d.Month, d.Day) + DateValue::TimeSerial(d.Std, d.Min, 0);
    const int count = int(v.MessZaehler);
    for (int k = 0; k < 2; ++k) {
        p.threshold[k] = d.TriggerModus[k] == 0 ? QStringLiteral("-") : NumText::Regional(d.Schwelle[k]);
        p.triggerModus[k] = d.TriggerModus[k];
        // The loader shows the statistics of a channel once a value of it has been folded in.
        bool hasValues = false;
        for (int i = 0; i < count && i < int(v.Werte[k].size()) && !hasValues; ++i) hasValues = v.Werte[k][i] != KEIN_WERT;
        if (hasValues) {
            p.minText[k] = NumText::Fixed1(v.MinWert[k]);
            p.maxText[k] = NumText::Fixed1(v.MaxWert[k]);
            p.meanText[k] = NumText::Fixed1(v.MittelWert[k]);
        }
    }
    p.einheitText = d.Celsius ? QStringLiteral(" °C") : QStringLiteral(" °F");
    p.kanalModus = v.KanalModus;
    p.aktKanal = v.AktKanal;
    QString descr = d.Description;
    descr.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    p.descr = descr;
    return p;
}
