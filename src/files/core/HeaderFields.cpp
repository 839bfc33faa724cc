#include "files/core/HeaderFields.h"

#include "base/core/NumText.h"
#include "base/core/SeriesDefaults.h"
#include "base/core/V.h"

namespace HeaderFields {

namespace {

QString zahl(NumberStyle style, double x) {
    return style == NumberStyle::Regional ? NumText::Regional(x) : NumText::Plain(x).trimmed();
}

QString whole(int n) { return NumText::Whole(double(n)); }

}  // namespace

void apply(const HedLesung& L, V& v, ParameterFelder& felder, HeaderControls& controls, NumberStyle style) {
    const HedDaten& d = L.daten;
    auto has = [&L](int feld) { return L.gelesen.test(size_t(feld)); };

    if (has(HedFeld::ObereGrenze)) {
        v.ObereGrenze = d.ObereGrenze;
        felder.setText(Feld::ObereGrenze, zahl(style, d.ObereGrenze));
    }
    if (has(HedFeld::UntereGrenze)) {
        v.UntereGrenze = d.UntereGrenze;
        felder.setText(Feld::UntereGrenze, zahl(style, d.UntereGrenze));
    }
    if (has(HedFeld::IntervallZeit)) {
        v.IntervallZeit = d.IntervallZeit;
        felder.setText(Feld::IntervallZeit, zahl(style, d.IntervallZeit));
    }
    if (has(HedFeld::AnzMesswerte)) {
        v.AnzMesswerte = d.AnzMesswerte;
        felder.setText(Feld::AnzMesswerte, whole(d.AnzMesswerte));
    }
    for (int k = 0; k < 3; ++k) {
        for (int ch = 0; ch < 2; ++ch) {
            const int e = 2 * k + ch;
            if (has(HedFeld::Schwelle(e))) {
                v.Schwelle[e] = d.Schwelle[e];
                felder.setText(SchwellenFeld(e), zahl(style, d.Schwelle[e]));
            }
            if (has(HedFeld::TriggerModus(e))) {
                v.TriggerModus[e] = d.TriggerModus[e];
                // A combo's handler runs and rewrites the threshold field for a user's choice;
                // a read header shows its own threshold, so the field comes after.
                controls.showTriggerModus(e, d.TriggerModus[e]);
                v.TriggerModus[e] = d.TriggerModus[e];
                if (has(HedFeld::Schwelle(e))) v.Schwelle[e] = d.Schwelle[e];
                felder.setText(SchwellenFeld(e),
                               d.TriggerModus[e] == 0 ? QStringLiteral("-") : zahl(style, v.Schwelle[e]));
            }
        }
        if (has(HedFeld::Verknuepfung(k))) {
            v.Verknuepfung[k] = d.Verknuepfung[k];
            controls.showVerknuepfung(k, d.Verknuepfung[k]);
            v.Verknuepfung[k] = d.Verknuepfung[k];
        }
        if (has(HedFeld::Hupe(k))) controls.setHupe(k, d.Hupe[k]);
        if (has(HedFeld::LaunchPrg(k))) controls.setLaunchPrg(k, d.LaunchPrg[k]);
        if (has(HedFeld::PrgZeile(k))) controls.setPrgZeile(k, d.PrgZeile[k]);
    }
    if (has(HedFeld::Celsius)) {
        v.Celsius = d.Celsius;
        controls.showUnit();
    }
    if (has(HedFeld::KanalModus)) v.KanalModus = d.KanalModus;
    if (has(HedFeld::Tag)) felder.setText(Feld::Tag, whole(d.Tag));
    if (has(HedFeld::Monat)) felder.setText(Feld::Monat, whole(d.Monat));
    if (has(HedFeld::Jahr)) felder.setText(Feld::Jahr, whole(d.Jahr));
    if (has(HedFeld::Std)) felder.setText(Feld::Std, whole(d.Std));
    if (has(HedFeld::Min)) felder.setText(Feld::Min, whole(d.Min));
}

void startFields(ParameterFelder& felder) {
    felder.setText(Feld::ObereGrenze, SeriesDefaults::ObereGrenze);
    felder.setText(Feld::UntereGrenze, SeriesDefaults::UntereGrenze);
    felder.setText(Feld::IntervallZeit, SeriesDefaults::IntervallZeit);
    felder.setText(Feld::AnzMesswerte, SeriesDefaults::AnzMesswerte);
}

void newConditions(V& v, ParameterFelder& felder, HeaderConditions& conditions) {
    for (int k = 0; k < 3; ++k) {
        for (int e = 2 * k; e < 2 * k + 2; ++e) {
            const int modus = SeriesDefaults::TriggerModus[size_t(e)];
            v.TriggerModus[e] = modus;
            conditions.showTriggerModus(e, modus);
            v.TriggerModus[e] = modus;
            if (modus == 0) continue;
            // The thresholds in use are the ones shown: a new series must not stop or raise
            // an alarm at 0 degrees while its fields say -200.
            v.Schwelle[e] = SeriesDefaults::Schwelle;
            felder.setText(SchwellenFeld(e), SeriesDefaults::SchwelleText);
        }
        v.Verknuepfung[k] = SeriesDefaults::Verknuepfung;
        conditions.showVerknuepfung(k, SeriesDefaults::Verknuepfung);
        v.Verknuepfung[k] = SeriesDefaults::Verknuepfung;
    }
}

}  // namespace HeaderFields
