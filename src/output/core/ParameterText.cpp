#include "output/core/ParameterText.h"

#include "app/core/DateValue.h"
#include "app/core/NumText.h"

bool KanalBlockSichtbar(const ParameterInfo& p, int k) { return p.kanalModus == 2 || p.aktKanal == k; }

QString StartArtText(int triggerModus) {
    switch (triggerModus) {
    case 1: return QStringLiteral("nach dem Unterschreiten der");
    case 2: return QStringLiteral("nach dem Überschreiten der");
    case 0: return QStringLiteral("ohne");
    default: return QString();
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
    t += QStringLiteral("Dateiname:  ") + p.datName + CR;
    t += QStringLiteral("obere Temperaturgrenze  = ") + p.obereGrenze + p.einheitText + CR;
    t += QStringLiteral("untere Temperaturgrenze  = ") + p.untereGrenze + p.einheitText + CR;
    t += QStringLiteral("Intervallzeit  = ") + p.intervallZeit + QStringLiteral(" sek") + CR;
    t += QStringLiteral("Anzahl Messwerte = ") + p.anzMesswerte + CR;
    t += QStringLiteral("Start-Datum = ") + StartDatumText(p.startDatumZeit) + CR;
    t += QStringLiteral("Start-Zeit = ") + StartZeitText(p.startDatumZeit) + CR;
    for (int k = 0; k < 2; ++k) {
        if (!KanalBlockSichtbar(p, k)) continue;
        t += (k == 0 ? QStringLiteral("Kanal 1") : QStringLiteral("Kanal 2")) + CR;
        t += QStringLiteral("Triggerschwelle  = ") + p.schwelle[k] + p.einheitText + CR;
        t += QStringLiteral("Die Messung wurde gestartet ") + StartArtText(p.triggerModus[k]) + QStringLiteral(" Triggerschwelle") + CR;
        t += QStringLiteral("kleinste Temperatur  = ") + p.minText[k] + p.einheitText + CR;
        t += QStringLiteral("größte Temperatur  = ") + p.maxText[k] + p.einheitText + CR;
        t += QStringLiteral("Durchschnitts-Temperatur  = ") + p.mittelText[k] + p.einheitText;
        if (k == 0) t += QString(LF) + CR;
        else t += CR;
    }
    t += p.beschr;
    return t;
}
