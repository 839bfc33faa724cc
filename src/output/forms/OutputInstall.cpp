#include "output/forms/OutputInstall.h"

#include "app/core/Context.h"
#include "app/forms/FrmMain.h"
#include "platform/qt/PictureBox.h"
#include "curve/forms/CurveInstall.h"
#include "output/forms/ParameterInfoForm.h"
#include "app/core/NumText.h"
#include "output/core/CurvePrint.h"
#include "output/core/TablePrint.h"
#include "output/core/TableText.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/qt/PrinterSurface.h"

#include <QAction>
#include <QApplication>
#include <QPrinter>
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
    if (Surface* kurve = curveAreaSurface(w)) ctx.v.Ziel = kurve;
    // The picture the curve area shows right now, zoom and cursor line included.
    ctx.clipboard.setImage(w.picP1->image().copy());
    ctx.msg.ShowInfo(21);
}

// Start of the table's running time: the start hour and minute fields.
int32_t TabellenStart(const FrmMain& w) {
    return NumText::RoundEven(3600 * NumText::Val(w.txtStd->text()) + 60 * NumText::Val(w.txtMin->text()));
}

// The table of the current series: false when its values file cannot be read.
bool TabellenDaten(Context& ctx, FrmMain& w, TableTextInput& in) {
    QFile file(ctx.v.DatName);
    if (!ctx.ops.OpenDatFile || ctx.ops.OpenDatFile(DatLesen) == -1 || !file.open(QIODevice::ReadOnly)) return false;
    in.valuesFile = file.readAll();
    in.zweiKanal = ctx.v.KanalModus == 2;
    in.intervallZeit = ctx.v.IntervallZeit;
    in.startSekunde = TabellenStart(w);
    in.ersterWert = ctx.v.ErsterWert;
    in.letzterWert = ctx.v.LetzterWert;
    in.formatZeit = ctx.ops.FormatZeit;
    return true;
}

void CopyTabelle(Context& ctx, FrmMain& w) {
    TableTextInput in;
    if (!TabellenDaten(ctx, w, in)) {
        ctx.msg.ShowError(19);
        return;
    }
    ctx.clipboard.setText(TableText(in));
    ctx.msg.ShowInfo(24);
}

// Hourglass while a document is built.
struct Sanduhr {
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
};

void PrintTabelleCmd(Context& ctx, FrmMain& w) {
    QPrinter printer(QPrinter::HighResolution);
    if (!ctx.dialogs.choosePrinter(&printer)) {
        callOp(ctx.ops.CloseDatFile);
        return;
    }
    Sanduhr sanduhr;
    TablePrintInput in;
    const bool lesbar = TabellenDaten(ctx, w, in.table);
    PrinterSurface surface(&printer);
    // A font of one width for every character: the head stands over its columns and the
    // blanks in front of a number right-align it.
    QFont fest(QStringLiteral("Courier New"));
    fest.setStyleHint(QFont::TypeWriter);
    fest.setFixedPitch(true);
    fest.setPixelSize(200);   // 10 point in twips
    surface.SetFont(fest);
    in.beschr = GatherParameterInfo(ctx.v, w).beschr;
    in.startDatumZeit = ctx.v.StartDatumZeit;
    in.einheitText = ctx.v.Celsius ? QStringLiteral(" °C") : QStringLiteral(" °F");
    if (!lesbar) in.table.valuesFile.clear();   // the head is printed, the table stays empty
    PrintTabelle(surface, in);
    surface.EndDoc();
    callOp(ctx.ops.CloseDatFile);
}

void PrintKurveCmd(Context& ctx, FrmMain& w) {
    if (ctx.v.AnzMesswerte == 0) {
        ctx.msg.ShowError(26);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!ctx.dialogs.choosePrinter(&printer)) return;
    Sanduhr sanduhr;
    PrinterSurface surface(&printer);
    // The full redraw onto the printer shows zoom 1 in the zoom field; the screen keeps its own.
    const QString zoom = w.txtZoom->text();
    PrintKurve(ctx.v, ctx.ops, surface, GatherParameterInfo(ctx.v, w));
    w.txtZoom->setText(zoom);
    surface.EndDoc();
}

}  // namespace

void installOutput(Context& ctx, FrmMain& w) {
    QObject::connect(w.mnuCopyParameter, &QAction::triggered, &w, [&ctx, &w] { CopyParameter(ctx, w); });
    ctx.ops.CopyTabelle = [&ctx, &w] { CopyTabelle(ctx, w); };
    ctx.ops.PrintTabelle = [&ctx, &w] { PrintTabelleCmd(ctx, w); };
    QObject::connect(w.mnu_Print, &QAction::triggered, &w, [&ctx, &w] { PrintKurveCmd(ctx, w); });
    QObject::connect(w.mnuCopyMesskurve, &QAction::triggered, &w, [&ctx, &w] { CopyMesskurve(ctx, w); });
}
