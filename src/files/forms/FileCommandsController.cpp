#include "files/forms/FileCommandsController.h"

#include "base/core/Context.h"
#include "base/forms/FrmMain.h"
#include "files/core/BaseName.h"
#include "files/core/CsvConvert.h"
#include "files/forms/FrmExport.h"
#include "files/forms/HedForm.h"
#include "measurement/forms/ParameterFields.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString CsvFilter = QStringLiteral("CSV-Dateien *.csv |*.csv|Alle Dateien *.* |*.*");

void resetBedingungen(V& v, FrmMain& w) {
    WindowFieldTexts felder(w);
    WindowConditions conditions(w);
    HeaderFields::newConditions(v, felder, conditions);
}

}  // namespace

FileCommandsController::FileCommandsController(Context& ctx, FrmMain& w, FileCommands::Partner p,
                                               TabellenAusgabe& ausgabe)
    : ctx_(ctx), w_(w), dateien_(p.dateien), statistik_(p.statistik), ausgabe_(ausgabe),
      commands_(ctx, p, view(ctx.v, w)) {
    connect(w.mnuNeu, &QAction::triggered, this, [this] { commands_.Neu(); });
    connect(w.mnuOpen, &QAction::triggered, this, [this] { commands_.Oeffnen(); });
    connect(w.mnuStore, &QAction::triggered, this, [this] { commands_.Speichern(); });
    connect(w.mnuStoreAs, &QAction::triggered, this, [this] { commands_.SpeichernUnter(); });
    connect(w.mnuExport, &QAction::triggered, this, [this] { ShowExportDialog(0); });
    connect(w.mnuExportCsv, &QAction::triggered, this, [this] { ExportCsv(); });
    connect(w.mnuCopyTabelle, &QAction::triggered, this, [this] { ShowExportDialog(1); });
    connect(w.mnu_PrintTab, &QAction::triggered, this, [this] { ShowExportDialog(2); });
    connect(w.mnuSeitenansichtTabelle, &QAction::triggered, this, [this] { ShowExportDialog(2, true); });
}

FileCommandsView FileCommandsController::view(V& v, FrmMain& w) {
    FileCommandsView view;
    view.resetBedingungen = [&v, &w] { resetBedingungen(v, w); };
    view.enableGrenze = [&w] { w.cmdGrenze->setEnabled(true); };
    return view;
}

void FileCommandsController::ShowExportDialog(int mode, bool seitenansicht) {
    static const QString captions[4][2] = {
        {QStringLiteral("Messwerte exportieren"), QStringLiteral("Exportieren")},
        {QStringLiteral("Messwerte kopieren"), QStringLiteral("Kopieren")},
        {QStringLiteral("Messwerte drucken"), QStringLiteral("Drucken")},
        {QStringLiteral("Seitenansicht Tabelle"), QStringLiteral("Anzeigen")},
    };
    const int row = mode == 0 || mode == 1 ? mode : seitenansicht ? 3 : 2;
    // Every command starts with a freshly loaded dialog.
    if (dialog_) {
        dialog_->close();
        delete dialog_;
    }
    ctx_.v.TabellenModus = mode;
    auto* dlg = new FrmExport(ctx_, dateien_, *this, ausgabe_, &w_);
    dlg->setSeitenansicht(row == 3);
    dlg->setWindowTitle(captions[row][0]);
    dlg->cmdOK->setText(captions[row][1]);
    dialog_ = dlg;
    dlg->Laden();
    datOffen_ = dlg->datOffen();
    dlg->show();
}

void FileCommandsController::ExportCsv() {
    V& v = ctx_.v;
    if (!v.DateiOffen) return;
    const QString ziel = ctx_.dialogs.saveFileProposed(QStringLiteral("Export als CSV"), CsvFilter,
                                                       BaseName::CsvPfad(v.BasisName));
    if (ziel.isEmpty()) return;
    const CsvConvert::Ergebnis e = CsvConvert::exportiere(v, ziel);
    if (!e.ok) {
        ctx_.msg.ShowError(17);
        return;
    }
    // Times computed although a TIM file was there: the status line says why.
    ctx_.msg.SetStatus(e.hinweis.isEmpty() ? QStringLiteral(" Daten in Datei '") + ziel + QStringLiteral("' exportiert")
                                           : QStringLiteral(" ") + e.hinweis);
}

void FileCommandsController::ExportTabelle() {
    const bool offen = datOffen_;
    datOffen_ = false;   // the export closes the values file
    const ExportFelder felder{w_.txtBeschr->toPlainText(), w_.txtStd->text(), w_.txtMin->text()};
    ::ExportTabelle(ctx_, dateien_, statistik_, felder, offen);
}
