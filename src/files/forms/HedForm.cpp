#include "files/forms/HedForm.h"

#include "base/core/Context.h"
#include "base/core/NumText.h"
#include "base/forms/FrmMain.h"
#include "base/core/DeviceLink.h"
#include "base/core/Parameter.h"
#include "files/core/ItemReader.h"
#include "measurement/forms/ParameterFields.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

std::array<QCheckBox*, 3> hupeBoxes(const FrmMain& w) { return {w.chkHupeStart, w.chkHupeStop, w.chkHupeWatch}; }
std::array<QCheckBox*, 3> launchBoxes(const FrmMain& w) {
    return {w.chkLaunchPrgStart, w.chkLaunchPrgStop, w.chkLaunchPrgWatch};
}
std::array<QLineEdit*, 3> prgFields(const FrmMain& w) {
    return {w.txtLaunchPrgStart, w.txtLaunchPrgStop, w.txtLaunchPrgWatch};
}

}  // namespace

void WindowConditions::showTriggerModus(int entry, int modus) { w_.cboStartTrigger[entry]->setCurrentIndex(modus); }

void WindowConditions::showVerknuepfung(int k, int link) { w_.cboVerkn[k]->setCurrentIndex(link); }

void WindowHeaderControls::setHupe(int k, bool on) { hupeBoxes(w_)[k]->setChecked(on); }

void WindowHeaderControls::setLaunchPrg(int k, bool on) { launchBoxes(w_)[k]->setChecked(on); }

void WindowHeaderControls::setPrgZeile(int k, const QString& line) {
    QLineEdit* prg = prgFields(w_)[k];
    prg->clear();
    prg->setText(line);
    prg->setEnabled(launchBoxes(w_)[k]->isChecked());
}

void WindowHeaderControls::showUnit() { empfang_.ShowUnit(); }

namespace HedForm {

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
    WindowFieldTexts felder(w);
    WindowHeaderControls controls(w, empfang);
    HeaderFields::apply(L, ctx.v, felder, controls, NumberStyle::Regional);
}

void startPruefen(Context& ctx, FrmMain& w, Parameter& parameter, const HedDaten& d) {
    const QDateTime now = ctx.clock.now();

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
