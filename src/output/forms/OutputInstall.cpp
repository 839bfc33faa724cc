#include "output/forms/OutputInstall.h"

#include "app/core/Context.h"
#include "app/forms/FrmMain.h"
#include "app/forms/PictureBox.h"
#include "output/forms/ParameterInfoForm.h"
#include "app/core/NumText.h"
#include "output/core/TableText.h"
#include "platform/Clipboard.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>

namespace {

void CopyParameter(Context& ctx, FrmMain& w) {
    ctx.clipboard.setText(QString());
    ctx.clipboard.setText(ParameterText(GatherParameterInfo(ctx.v, w)));
    ctx.msg.ShowInfo(22);
}

void CopyMesskurve(Context& ctx, FrmMain& w) {
    if (ctx.v.AnzMesswerte == 0) {
        ctx.msg.ShowError(26);
        return;
    }
    // The picture the curve area shows right now, zoom and cursor line included.
    ctx.clipboard.setImage(w.picP1->image().copy());
    ctx.msg.ShowInfo(21);
}

// Start of the table's running time: the start hour and minute fields.
int32_t TabellenStart(const FrmMain& w) {
    return NumText::RoundEven(3600 * NumText::Val(w.txtStd->text()) + 60 * NumText::Val(w.txtMin->text()));
}

void CopyTabelle(Context& ctx, FrmMain& w) {
    QFile file(ctx.v.DatName);
    if (!ctx.ops.OpenDatFile || ctx.ops.OpenDatFile(DatLesen) == -1 || !file.open(QIODevice::ReadOnly)) {
        ctx.msg.ShowError(19);
        return;
    }
    TableTextInput in;
    in.valuesFile = file.readAll();
    in.zweiKanal = ctx.v.KanalModus == 2;
    in.intervallZeit = ctx.v.IntervallZeit;
    in.startSekunde = TabellenStart(w);
    in.ersterWert = ctx.v.ErsterWert;
    in.letzterWert = ctx.v.LetzterWert;
    in.formatZeit = ctx.ops.FormatZeit;
    ctx.clipboard.setText(TableText(in));
    ctx.msg.ShowInfo(24);
}

}  // namespace

void installOutput(Context& ctx, FrmMain& w) {
    QObject::connect(w.mnuCopyParameter, &QAction::triggered, &w, [&ctx, &w] { CopyParameter(ctx, w); });
    ctx.ops.CopyTabelle = [&ctx, &w] { CopyTabelle(ctx, w); };
    QObject::connect(w.mnuCopyMesskurve, &QAction::triggered, &w, [&ctx, &w] { CopyMesskurve(ctx, w); });
}
