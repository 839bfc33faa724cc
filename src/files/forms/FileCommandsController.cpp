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
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

void resetConditions(V& v, FrmMain& w) {
    WindowFieldTexts fields(w);
    WindowConditions conditions(w);
    HeaderFields::newConditions(v, fields, conditions);
}

}  // namespace

FileCommandsController::FileCommandsController(Context& ctx, FrmMain& w, FileCommands::Partner p,
                                               TableOutput& output)
    : ctx_(ctx), w_(w), files_(p.files), statistics_(p.statistics), output_(output),
      commands_(ctx, p, view(ctx.v, w)) {
    connect(w.mnuNeu, &QAction::triggered, this, [this] { commands_.New(); });
    connect(w.mnuOpen, &QAction::triggered, this, [this] { commands_.Open(); });
    connect(w.mnuStore, &QAction::triggered, this, [this] { commands_.Save(); });
    connect(w.mnuStoreAs, &QAction::triggered, this, [this] { commands_.SaveAs(); });
    connect(w.mnuExport, &QAction::triggered, this, [this] { ShowExportDialog(0); });
    connect(w.mnuExportCsv, &QAction::triggered, this, [this] { ExportCsv(); });
    connect(w.mnuCopyTabelle, &QAction::triggered, this, [this] { ShowExportDialog(1); });
    connect(w.mnu_PrintTab, &QAction::triggered, this, [this] { ShowExportDialog(2); });
    connect(w.mnuSeitenansichtTabelle, &QAction::triggered, this, [this] { ShowExportDialog(2, true); });
}

FileCommandsView FileCommandsController::view(V& v, FrmMain& w) {
    FileCommandsView view;
    view.resetConditions = [&v, &w] { resetConditions(v, w); };
    view.enableLimit = [&w] { w.cmdGrenze->setEnabled(true); };
    return view;
}

void FileCommandsController::ShowExportDialog(int mode, bool preview) {
    const QString captions[4][2] = {
        {tr("Messwerte exportieren"), tr("Exportieren")},
        {tr("Messwerte kopieren"), tr("Kopieren")},
        {tr("Messwerte drucken"), tr("Drucken")},
        {tr("Seitenansicht Tabelle"), tr("Anzeigen")},
    };
    const int row = mode == 0 || mode == 1 ? mode : preview ? 3 : 2;
    // Every command starts with a freshly loaded dialog.
    if (dialog_) {
        dialog_->close();
        delete dialog_;
    }
    ctx_.v.TabellenModus = mode;
    auto* dlg = new FrmExport(ctx_, files_, *this, output_, &w_);
    dlg->setPreview(row == 3);
    dlg->setWindowTitle(captions[row][0]);
    dlg->cmdOK->setText(captions[row][1]);
    dialog_ = dlg;
    dlg->Load();
    datOpen_ = dlg->datOpen();
    dlg->show();
}

void FileCommandsController::ExportCsv() {
    V& v = ctx_.v;
    if (!v.DateiOffen) return;
    const QString target = ctx_.dialogs.saveFileProposed(tr("Export als CSV"), tr("CSV-Dateien *.csv |*.csv|Alle Dateien *.* |*.*"),
                                                       BaseName::CsvPath(v.BasisName));
    if (target.isEmpty()) return;
    const CsvConvert::Result e = CsvConvert::exportCsv(v, target);
    if (!e.ok) {
        ctx_.msg.ShowError(17);
        return;
    }
    // Times computed although a TIM file was there: the status line says why.
    ctx_.msg.SetStatus(e.hint.isEmpty() ? QCoreApplication::translate("FileCommands", " Daten in Datei '%1' exportiert").arg(target)
                                           : QStringLiteral(" ") + e.hint);
}

void FileCommandsController::ExportTabelle() {
    const bool open = datOpen_;
    datOpen_ = false;    // the export closes the values file
    const ExportFields fields{w_.txtBeschr->toPlainText(), w_.txtStd->text(), w_.txtMin->text()};
    ::ExportTabelle(ctx_, files_, statistics_, fields, open);
}
