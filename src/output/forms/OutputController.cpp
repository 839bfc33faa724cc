#include "output/forms/OutputController.h"

#include "base/core/Context.h"
#include "base/core/NumText.h"
#include "base/forms/FrmMain.h"
#include "base/core/SeriesFiles.h"
#include "base/core/Statistiken.h"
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
int32_t TabellenStart(const FrmMain& w) {
    return NumText::RoundEven(3600 * NumText::Val(w.txtStd->text()) + 60 * NumText::Val(w.txtMin->text()));
}

// Hourglass while a document is built.
struct Sanduhr {
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

OutputController::OutputController(Context& ctx, FrmMain& w, SeriesFiles& dateien, Statistiken& statistik,
                                   CurveDisplay& kurve, Surface& kurvenFlaeche)
    : ctx_(ctx), w_(w), dateien_(dateien), statistik_(statistik), kurve_(kurve), kurvenFlaeche_(kurvenFlaeche) {
    connect(w.mnuCopyParameter, &QAction::triggered, this, [this] { CopyParameter(); });
    connect(w.mnu_Print, &QAction::triggered, this, [this] { PrintKurve(); });
    connect(w.mnuCopyMesskurve, &QAction::triggered, this, [this] { CopyMesskurve(); });
    connect(w.mnuSeitenansichtKurve, &QAction::triggered, this, [this] { SeitenansichtKurve(); });
}

void OutputController::CopyParameter() {
    ctx_.clipboard.setText(QString());
    ctx_.clipboard.setText(ParameterText(GatherParameterInfo(ctx_.v, w_)));
    ctx_.msg.ShowInfo(22);
}

void OutputController::CopyMesskurve() {
    if (ctx_.v.AnzMesswerte == 0) {
        ctx_.msg.ShowError(26);
        return;
    }
    ctx_.v.Ziel = &kurvenFlaeche_;
    // The picture the curve area shows right now, zoom and cursor line included.
    ctx_.clipboard.setImage(w_.picP1->image().copy());
    ctx_.msg.ShowInfo(21);
}

// The table of the current series: false when its values file cannot be read.
bool OutputController::tabellenDaten(TableTextInput& in) {
    QFile file(ctx_.v.DatName);
    if (dateien_.OpenDatFile(DatLesen) == -1 || !file.open(QIODevice::ReadOnly)) return false;
    in.valuesFile = file.readAll();
    in.zweiKanal = ctx_.v.KanalModus == 2;
    in.intervallZeit = ctx_.v.IntervallZeit;
    in.startSekunde = TabellenStart(w_);
    in.ersterWert = ctx_.v.ErsterWert;
    in.letzterWert = ctx_.v.LetzterWert;
    Statistiken* statistik = &statistik_;
    in.formatZeit = [statistik](int32_t t) { return statistik->FormatZeit(t); };
    return true;
}

void OutputController::CopyTabelle() {
    TableTextInput in;
    if (!tabellenDaten(in)) {
        ctx_.msg.ShowError(19);
        return;
    }
    ctx_.clipboard.setText(TableText(in));
    ctx_.msg.ShowInfo(24);
}

// What the printed table shows: the range's values, the description, date and unit. A values
// file that cannot be read leaves the table empty under its head.
TablePrintInput OutputController::tabellenDruck() {
    TablePrintInput in;
    const bool lesbar = tabellenDaten(in.table);
    in.beschr = GatherParameterInfo(ctx_.v, w_).beschr;
    in.startDatumZeit = ctx_.v.StartDatumZeit;
    in.einheitText = ctx_.v.Celsius ? QStringLiteral(" °C") : QStringLiteral(" °F");
    if (!lesbar) in.table.valuesFile.clear();
    return in;
}

// The table's pages onto a printer: the one path of the print and of its preview.
void OutputController::tabellenSeiten(QPrinter* printer, const TablePrintInput& in) {
    Sanduhr sanduhr;
    PrinterSurface surface(printer);
    // A font of one width for every character: the head stands over its columns and the
    // blanks in front of a number right-align it.
    QFont fest(QStringLiteral("Courier New"));
    fest.setStyleHint(QFont::TypeWriter);
    fest.setFixedPitch(true);
    fest.setPixelSize(200);   // 10 point in twips
    surface.SetFont(fest);
    ::PrintTabelle(surface, in);
    surface.EndDoc();
}

void OutputController::PrintTabelle() {
    QPrinter printer(QPrinter::HighResolution);
    if (!ctx_.dialogs.choosePrinter(&printer)) {
        dateien_.CloseDatFile();
        return;
    }
    tabellenSeiten(&printer, tabellenDruck());
    dateien_.CloseDatFile();
}

void OutputController::SeitenansichtTabelle() {
    // The values are read once; the preview builds its pages from them as often as it needs.
    const TablePrintInput in = tabellenDruck();
    dateien_.CloseDatFile();
    QPrinter printer(QPrinter::HighResolution);
    ctx_.dialogs.printPreview(&printer, [this, &in](QPrinter* p) { tabellenSeiten(p, in); });
}

// The curve's page onto a printer: the one path of the print and of its preview.
void OutputController::kurvenSeiten(QPrinter* printer) {
    Sanduhr sanduhr;
    PrinterSurface surface(printer);
    // The full redraw onto the printer shows zoom 1 in the zoom field; the screen keeps its own.
    const QString zoom = w_.txtZoom->text();
    ::PrintKurve(ctx_.v, kurve_, surface, GatherParameterInfo(ctx_.v, w_));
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
    kurvenSeiten(&printer);
}

void OutputController::SeitenansichtKurve() {
    if (ctx_.v.AnzMesswerte == 0) {
        ctx_.msg.ShowError(26);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    ctx_.dialogs.printPreview(&printer, [this](QPrinter* p) { kurvenSeiten(p); });
}
