#include "files/core/HeaderFields.h"

#include "base/core/NumText.h"
#include "base/core/SeriesDefaults.h"
#include "base/core/V.h"

namespace HeaderFields {

namespace {

QString number(NumberStyle style, double x) {
    return style == NumberStyle::Regional ? NumText::Regional(x) : NumText::Plain(x).trimmed();
}

QString whole(int n) { return NumText::Whole(double(n)); }

}  // namespace

void apply(const HedReading& L, V& v, ParameterTexts& fields, HeaderControls& controls, NumberStyle style) {
    const HedData& d = L.data;
    auto has = [&L](int field) { return L.readBack.test(size_t(field)); };

    if (has(HedField::ObereGrenze)) {
        v.ObereGrenze = d.ObereGrenze;
        fields.setText(Field::ObereGrenze, number(style, d.ObereGrenze));
    }
    if (has(HedField::UntereGrenze)) {
        v.UntereGrenze = d.UntereGrenze;
        fields.setText(Field::UntereGrenze, number(style, d.UntereGrenze));
    }
    if (has(HedField::IntervallZeit)) {
        v.IntervallZeit = d.IntervallZeit;
        fields.setText(Field::IntervallZeit, number(style, d.IntervallZeit));
    }
    if (has(HedField::AnzMesswerte)) {
        v.AnzMesswerte = d.AnzMesswerte;
        fields.setText(Field::AnzMesswerte, whole(d.AnzMesswerte));
    }
    for (int k = 0; k < 3; ++k) {
        for (int ch = 0; ch < 2; ++ch) {
            const int e = 2 * k + ch;
            if (has(HedField::Schwelle(e))) {
                v.Schwelle[e] = d.Schwelle[e];
                fields.setText(ThresholdField(e), number(style, d.Schwelle[e]));
            }
            if (has(HedField::TriggerModus(e))) {
                v.TriggerModus[e] = d.TriggerModus[e];
                // A combo's handler runs and rewrites the threshold field for a user's choice;
                // a read header shows its own threshold, so the field comes after.
                controls.showTriggerModus(e, d.TriggerModus[e]);
                v.TriggerModus[e] = d.TriggerModus[e];
                if (has(HedField::Schwelle(e))) v.Schwelle[e] = d.Schwelle[e];
                fields.setText(ThresholdField(e),
                               d.TriggerModus[e] == 0 ? QStringLiteral("-") : number(style, v.Schwelle[e]));
            }
        }
        if (has(HedField::Verknuepfung(k))) {
            v.Verknuepfung[k] = d.Verknuepfung[k];
            controls.showLink(k, d.Verknuepfung[k]);
            v.Verknuepfung[k] = d.Verknuepfung[k];
        }
        if (has(HedField::Beep(k))) controls.setBeep(k, d.Beep[k]);
        if (has(HedField::LaunchPrg(k))) controls.setLaunchPrg(k, d.LaunchPrg[k]);
        if (has(HedField::PrgLine(k))) controls.setPrgLine(k, d.PrgLine[k]);
    }
    if (has(HedField::Celsius)) {
        v.Celsius = d.Celsius;
        controls.showUnit();
    }
    if (has(HedField::KanalModus)) v.KanalModus = d.KanalModus;
    if (has(HedField::Day)) fields.setText(Field::Day, whole(d.Day));
    if (has(HedField::Month)) fields.setText(Field::Month, whole(d.Month));
    if (has(HedField::Year)) fields.setText(Field::Year, whole(d.Year));
    if (has(HedField::Std)) fields.setText(Field::Std, whole(d.Std));
    if (has(HedField::Min)) fields.setText(Field::Min, whole(d.Min));
}

void startFields(ParameterTexts& fields) {
    fields.setText(Field::ObereGrenze, SeriesDefaults::ObereGrenze);
    fields.setText(Field::UntereGrenze, SeriesDefaults::UntereGrenze);
    fields.setText(Field::IntervallZeit, SeriesDefaults::IntervallZeit);
    fields.setText(Field::AnzMesswerte, SeriesDefaults::AnzMesswerte);
}

void newConditions(V& v, ParameterTexts& fields, HeaderConditions& conditions) {
    for (int k = 0; k < 3; ++k) {
        for (int e = 2 * k; e < 2 * k + 2; ++e) {
            const int mode = SeriesDefaults::TriggerModus[size_t(e)];
            v.TriggerModus[e] = mode;
            conditions.showTriggerModus(e, mode);
            v.TriggerModus[e] = mode;
            if (mode == 0) continue;
            // The thresholds in use are the ones shown: a new series must not stop or raise
            // an alarm at 0 degrees while its fields say -200.
            v.Schwelle[e] = SeriesDefaults::Schwelle;
            fields.setText(ThresholdField(e), SeriesDefaults::ThresholdText);
        }
        v.Verknuepfung[k] = SeriesDefaults::Verknuepfung;
        conditions.showLink(k, SeriesDefaults::Verknuepfung);
        v.Verknuepfung[k] = SeriesDefaults::Verknuepfung;
    }
}

}  // namespace HeaderFields
