#include "files/forms/HedForm.h"

#include "base/core/Context.h"
#include "base/core/NumText.h"
#include "base/forms/FrmMain.h"
#include "base/core/DeviceLink.h"
#include "base/core/Parameter.h"
#include "files/core/ItemReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace HedForm {

namespace {

std::array<QCheckBox*, 3> hupeBoxes(const FrmMain& w) { return {w.chkHupeStart, w.chkHupeStop, w.chkHupeWatch}; }
std::array<QCheckBox*, 3> launchBoxes(const FrmMain& w) {
    return {w.chkLaunchPrgStart, w.chkLaunchPrgStop, w.chkLaunchPrgWatch};
}
std::array<QLineEdit*, 3> prgFields(const FrmMain& w) {
    return {w.txtLaunchPrgStart, w.txtLaunchPrgStop, w.txtLaunchPrgWatch};
}

QString whole(int n) { return NumText::Whole(double(n)); }

}  // namespace

HedDaten sammeln(const Context& ctx, const FrmMain& w) {
    HedDaten d = HedFile::ausV(ctx.v);
    for (int k = 0; k < 3; ++k) {
        d.Hupe[k] = hupeBoxes(w)[k]->isChecked();
        d.LaunchPrg[k] = launchBoxes(w)[k]->isChecked();
        d.PrgZeile[k] = prgFields(w)[k]->text();
    }
    d.Beschreibung = w.txtBeschr->toPlainText();
    return d;
}

void anwenden(Context& ctx, FrmMain& w, Receiver& empfang, const HedLesung& L) {
    V& v = ctx.v;
    const HedDaten& d = L.daten;
    auto has = [&L](int feld) { return L.gelesen.test(size_t(feld)); };

    if (has(HedFeld::ObereGrenze)) {
        v.ObereGrenze = d.ObereGrenze;
        w.txtObereGrenze->setText(NumText::Regional(d.ObereGrenze));
    }
    if (has(HedFeld::UntereGrenze)) {
        v.UntereGrenze = d.UntereGrenze;
        w.txtUntereGrenze->setText(NumText::Regional(d.UntereGrenze));
    }
    if (has(HedFeld::IntervallZeit)) {
        v.IntervallZeit = d.IntervallZeit;
        w.txtIntervallZeit->setText(NumText::Regional(d.IntervallZeit));
    }
    if (has(HedFeld::AnzMesswerte)) {
        v.AnzMesswerte = d.AnzMesswerte;
        w.txtAnzMesswerte->setText(whole(d.AnzMesswerte));
    }
    for (int k = 0; k < 3; ++k) {
        for (int ch = 0; ch < 2; ++ch) {
            const int e = 2 * k + ch;
            if (has(HedFeld::Schwelle(e))) {
                v.Schwelle[e] = d.Schwelle[e];
                w.txtTriggerschwelle[e]->setText(NumText::Regional(d.Schwelle[e]));
            }
            if (has(HedFeld::TriggerModus(e))) {
                v.TriggerModus[e] = d.TriggerModus[e];
                // The combo's handler runs and rewrites the threshold field for a user's
                // choice; a read header shows its own threshold, so the field comes after.
                w.cboStartTrigger[e]->setCurrentIndex(d.TriggerModus[e]);
                v.TriggerModus[e] = d.TriggerModus[e];
                if (has(HedFeld::Schwelle(e))) v.Schwelle[e] = d.Schwelle[e];
                w.txtTriggerschwelle[e]->setText(d.TriggerModus[e] == 0 ? QStringLiteral("-")
                                                                        : NumText::Regional(v.Schwelle[e]));
            }
        }
        if (has(HedFeld::Verknuepfung(k))) {
            v.Verknuepfung[k] = d.Verknuepfung[k];
            w.cboVerkn[k]->setCurrentIndex(d.Verknuepfung[k]);
            v.Verknuepfung[k] = d.Verknuepfung[k];
        }
        if (has(HedFeld::Hupe(k))) hupeBoxes(w)[k]->setChecked(d.Hupe[k]);
        if (has(HedFeld::LaunchPrg(k))) launchBoxes(w)[k]->setChecked(d.LaunchPrg[k]);
        if (has(HedFeld::PrgZeile(k))) {
            QLineEdit* prg = prgFields(w)[k];
            prg->clear();
            prg->setText(d.PrgZeile[k]);
            prg->setEnabled(launchBoxes(w)[k]->isChecked());
        }
    }
    if (has(HedFeld::Celsius)) {
        v.Celsius = d.Celsius;
        empfang.ShowUnit();
    }
    if (has(HedFeld::KanalModus)) v.KanalModus = d.KanalModus;
    if (has(HedFeld::Tag)) w.txtTag->setText(whole(d.Tag));
    if (has(HedFeld::Monat)) w.txtMonat->setText(whole(d.Monat));
    if (has(HedFeld::Jahr)) w.txtJahr->setText(whole(d.Jahr));
    if (has(HedFeld::Std)) w.txtStd->setText(whole(d.Std));
    if (has(HedFeld::Min)) w.txtMin->setText(whole(d.Min));
}

void startPruefen(Context& ctx, FrmMain& w, Parameter& parameter, const HedDaten& d) {
    const QDateTime now = QDateTime::currentDateTime();

    // The date check of the fields shows its own message; a day the calendar does not have
    // (31.02.) would pass it and carry into the next month, so it is refused here as well.
    bool invalid = parameter.CheckStartDatum();
    if (!invalid && !HedFile::datumGueltig(d.Tag, d.Monat, d.Jahr)) {
        ctx.msg.ShowError(15);
        invalid = true;
    }
    if (invalid) {
        w.txtTag->setText(NumText::Pattern(now.date().day(), 2));
        w.txtMonat->setText(NumText::Pattern(now.date().month(), 2));
        w.txtJahr->setText(NumText::Pattern(now.date().year(), 4));
        parameter.CheckStartDatum();
    }

    invalid = parameter.CheckStartZeit();
    if (!invalid && !(d.Std >= 0 && d.Std <= 23 && d.Min >= 0 && d.Min <= 59)) {
        ctx.msg.ShowError(16);
        invalid = true;
    }
    if (invalid) {
        w.txtStd->setText(NumText::Pattern(now.time().hour(), 2));
        w.txtMin->setText(NumText::Pattern(now.time().minute(), 2));
        parameter.CheckStartZeit();
    }
}

int WriteHedFile(Context& ctx, FrmMain& w) {
    if (ctx.v.BasisName.isEmpty()) return -1;
    return HedFile::write(ctx.v.BasisName + QStringLiteral("HED"), sammeln(ctx, w));
}

int ReadHedFile(Context& ctx, FrmMain& w, Parameter& parameter, Receiver& empfang) {
    ItemReader reader;
    // Open found the header under another spelling of its extension (an archive from
    // elsewhere): read that file.
    const QString hed = ctx.v.HedName.isEmpty() ? ctx.v.BasisName + QStringLiteral("HED") : ctx.v.HedName;
    if (ctx.v.BasisName.isEmpty() || !reader.openFile(hed)) {
        parameter.SetStartJetzt();
        return -1;
    }
    const HedLesung L = HedFile::parse(reader, HedDaten{});
    anwenden(ctx, w, empfang, L);
    if (!L.ok) {
        parameter.SetStartJetzt();
        return -1;
    }
    startPruefen(ctx, w, parameter, L.daten);
    w.txtBeschr->setPlainText(L.daten.Beschreibung);
    return 0;
}

}  // namespace HedForm
