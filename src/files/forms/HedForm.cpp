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

std::array<QCheckBox*, 3> beepBoxes(const FrmMain& w) { return {w.chkHupeStart, w.chkHupeStop, w.chkHupeWatch}; }
std::array<QCheckBox*, 3> launchBoxes(const FrmMain& w) {
    return {w.chkLaunchPrgStart, w.chkLaunchPrgStop, w.chkLaunchPrgWatch};
}
std::array<QLineEdit*, 3> prgFields(const FrmMain& w) {
    return {w.txtLaunchPrgStart, w.txtLaunchPrgStop, w.txtLaunchPrgWatch};
}

}  // namespace

void WindowConditions::showTriggerModus(int entry, int mode) { w_.cboStartTrigger[entry]->setCurrentIndex(mode); }

void WindowConditions::showLink(int k, int link) { w_.cboVerkn[k]->setCurrentIndex(link); }

void WindowHeaderControls::setBeep(int k, bool on) { beepBoxes(w_)[k]->setChecked(on); }

void WindowHeaderControls::setLaunchPrg(int k, bool on) { launchBoxes(w_)[k]->setChecked(on); }

void WindowHeaderControls::setPrgLine(int k, const QString& line) {
    QLineEdit* prg = prgFields(w_)[k];
    prg->clear();
    prg->setText(line);
    prg->setEnabled(launchBoxes(w_)[k]->isChecked());
}

void WindowHeaderControls::showUnit() { receive_.ShowUnit(); }

namespace HedForm {

HedData collect(const Context& ctx, const FrmMain& w) {
    HedData d = HedFile::fromV(ctx.v);
    for (int k = 0; k < 3; ++k) {
        d.Beep[k] = beepBoxes(w)[k]->isChecked();
        d.LaunchPrg[k] = launchBoxes(w)[k]->isChecked();
        d.PrgLine[k] = prgFields(w)[k]->text();
    }
    d.Description = w.txtBeschr->toPlainText();
    return d;
}

void apply(Context& ctx, FrmMain& w, Receiver& receive, const HedReading& L) {
    WindowFieldTexts fields(w);
    WindowHeaderControls controls(w, receive);
    HeaderFields::apply(L, ctx.v, fields, controls, NumberStyle::Regional);
}

void checkStart(Context& ctx, FrmMain& w, Parameter& parameter, const HedData& d) {
    const QDateTime now = ctx.clock.now();

    // The date check of the fields shows its own message; a day the calendar does not have
    // (31.02.) would pass it and carry into the next month, so it is refused here as well.
    bool invalid = parameter.CheckStartDatum();
    if (!invalid && !HedFile::dateValid(d.Day, d.Month, d.Year)) {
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
    return HedFile::write(ctx.v.BasisName + QStringLiteral("HED"), collect(ctx, w));
}

int ReadHedFile(Context& ctx, FrmMain& w, Parameter& parameter, Receiver& receive) {
    ItemReader reader;
    // Open found the header under another spelling of its extension (an archive from
    // elsewhere): read that file.
    const QString hed = ctx.v.HedName.isEmpty() ? ctx.v.BasisName + QStringLiteral("HED") : ctx.v.HedName;
    if (ctx.v.BasisName.isEmpty() || !reader.openFile(hed)) {
        parameter.SetStartJetzt();
        return -1;
    }
    const HedReading L = HedFile::parse(reader, HedData{});
    apply(ctx, w, receive, L);
    if (!L.ok) {
        parameter.SetStartJetzt();
        return -1;
    }
    checkStart(ctx, w, parameter, L.data);
    w.txtBeschr->setPlainText(L.data.Description);
    return 0;
}

}  // namespace HedForm
