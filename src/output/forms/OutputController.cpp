#include "output/forms/OutputController.h"

#include "base/core/Context.h"
#include "base/core/NumText.h"
#include "base/forms/FrmMain.h"
#include "base/core/SeriesFiles.h"
#include "base/core/Statistics.h"
#include "output/core/CurvePrint.h"
#include "output/core/TablePrint.h"
#include "output/core/TableText.h"
#include "output/forms/ParameterInfoForm.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/qt/PictureBox.h"
#include "platform/qt/PrinterSurface.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>

namespace {

// Start of the table's running time: the start hour and minute fields.
int32_t TableStart(const FrmMain& w) {
    return NumText::RoundEven(3600 * NumText::Val(w.txtStd->text()) + 60 * NumText::Val(w.txtMin->text()));
}

// Hourglass while a document is built.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

OutputController::OutputController(Context& ctx, FrmMain& w, SeriesFiles& files, Statistics& statistics,
                                   CurveDisplay& curve, Surface& curvesArea)
    : ctx_(ctx), w_(w), files_(files), statistics_(statistics), curve_(curve), curvesArea_(curvesArea) {
    connect(w.mnuCopyParameter, &QAction::triggered, this, [this] { CopyParameter(); });
    connect(w.mnu_Print, &QAction::triggered, this, [this] { PrintKurve(); });
    connect(w.mnuCopyMesskurve, &QAction::triggered, this, [this] { CopyCurve(); });
    connect(w.mnuSeitenansichtKurve, &QAction::triggered, this, [this] { PreviewCurve(); });
}

void OutputController::CopyParameter() {
    ctx_.clipboard.setText(QString());
    ctx_.clipboard.setText(ParameterText(GatherParameterInfo(ctx_.v, w_)));
    ctx_.msg.ShowInfo(22);
}

void OutputController::CopyCurve() {
    if (ctx_.v.AnzMesswerte == 0) {
        ctx_.msg.ShowError(26);
        return;
    }
    ctx_.v.Ziel = &curvesArea_;
    // The picture the curve area shows right now, zoom and cursor line included.
    ctx_.clipboard.setImage(w_.picP1->image().copy());
    ctx_.msg.ShowInfo(21);
}

// The table of the current series: false when its values file cannot be read.
bool OutputController::tableData(TableTextInput& in) {
    QFile file(ctx_.v.DatName);
    if (files_.OpenDatFile(DatLesen) == -1 || !file.open(QIODevice::ReadOnly)) return false;
    in.valuesFile = file.readAll();
    in.twoChannel = ctx_.v.KanalModus == 2;
    in.intervallZeit = ctx_.v.IntervallZeit;
    in.startSekunde = TableStart(w_);
    in.ersterWert = ctx_.v.ErsterWert;
    in.letzterWert = ctx_.v.LetzterWert;
    Statistics* statistics = &statistics_;
    in.formatZeit = [statistics](int32_t t) { return statistics->FormatZeit(t); };
    return true;
}

void OutputController::CopyTabelle() {
    TableTextInput in;
    if (!tableData(in)) {
        ctx_.msg.ShowError(19);
        return;
    }
    ctx_.clipboard.setText(TableText(in));
    ctx_.msg.ShowInfo(24);
}

// What the printed table shows: the range's values, the description, date and unit. A values
// file that cannot be read leaves the table empty under its head.
TablePrintInput OutputController::tablePrint() {
    TablePrintInput in;
    const bool readable = tableData(in.table);
    in.descr = GatherParameterInfo(ctx_.v, w_).descr;
    in.startDatumZeit = ctx_.v.StartDatumZeit;
    in.einheitText = ctx_.v.Celsius ? QStringLiteral(" °C") : QStringLiteral(" °F");
    if (!readable) in.table.valuesFile.clear();
    return in;
}

// The table's pages onto a printer: the one path of the print and of its preview.
void OutputController::tablePages(QPrinter* printer, const TablePrintInput& in) {
    Hourglass hourglass;
    PrinterSurface surface(printer);
    // A font of one width for every character: the head stands over its columns and the
    // blanks in front of a number right-align it.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    fixed.setPixelSize(200);  // 10 point in twips
    surface.SetFont(fixed);
    ::PrintTabelle(surface, in);
    surface.EndDoc();
}

void OutputController::PrintTabelle() {
    QPrinter printer(QPrinter::HighResolution);
    if (!ctx_.dialogs.choosePrinter(&printer)) {
        files_.CloseDatFile();
        return;
    }
    tablePages(&printer, tablePrint());
    files_.CloseDatFile();
}

void OutputController::PreviewTable() {
    // The values are read once; the preview builds its pages from them as often as it needs.
    const TablePrintInput in = tablePrint();
    files_.CloseDatFile();
    QPrinter printer(QPrinter::HighResolution);
    ctx_.dialogs.printPreview(&printer, [this, &in](QPrinter* p) { tablePages(p, in); });
}

// The curve's page onto a printer: the one path of the print and of its preview.
void OutputController::curvesPages(QPrinter* printer) {
    Hourglass hourglass;
    PrinterSurface surface(printer);
    // The full redraw onto the printer shows zoom 1 in the zoom field; the screen keeps its own.
    const QString zoom = w_.txtZoom->text();
    ::PrintKurve(ctx_.v, curve_, surface, GatherParameterInfo(ctx_.v, w_));
    w_.txtZoom->setText(zoom);
    surface.EndDoc();
}

void OutputController::PrintKurve() {
    if (ctx_.v.AnzMesswerte == 0) {
        ctx_.msg.ShowError(26);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!ctx_.dialogs.choosePrinter(&printer)) return;
    curvesPages(&printer);
}

void OutputController::PreviewCurve() {
    if (ctx_.v.AnzMesswerte == 0) {
        ctx_.msg.ShowError(26);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    ctx_.dialogs.printPreview(&printer, [this](QPrinter* p) { curvesPages(p); });
}
