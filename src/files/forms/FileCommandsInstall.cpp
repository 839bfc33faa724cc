/*
 * Fills the operation table of the Context with the series view, window title, range dialog and
 * table export, and connects the menu items to them. The command object, the current dialog and
 * the note that the values file is open sit in one shared FileState, which the installed lambdas
 * keep alive. Choosing a table command stores the mode, loads a new dialog and notes whether it
 * opened the values file; the export operation then uses up that note. Context and window are
 * captured by reference and must outlive the operations and connections.
 */
#include "files/forms/FileCommandsInstall.h"

#include "app/core/Context.h"
#include "app/forms/FrmMain.h"
#include "files/core/Export.h"
#include "files/core/FileCommands.h"
#include "files/forms/FrmExport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

namespace {

struct FileState {
    std::unique_ptr<FileCommands> commands;
    QPointer<FrmExport> dialog;
    bool datOffen = false;   // the range dialog opened the values file for the next table action
};

// Everything that only makes sense while a series is open.
void serienAnsicht(FrmMain& w, bool an) {
    // Menus are hidden through their menuAction, because that is the entry in the menu bar; the
    // QMenu itself is only the popup. Stop and the logo do not follow `an`: both are switched off
    // in either direction.
    w.SSTab1->setVisible(an);
    for (QAction* a : {w.mnuEdit->menuAction(), w.mnuMessung->menuAction(), w.mnuStore, w.mnuStoreAs, w.mnuExport,
                       w.mnu_Print, w.mnu_PrintTab, w.mnuS2})
        a->setVisible(an);
    w.cmdMessung_Start->setEnabled(an);
    w.cmdMessung_Stop->setEnabled(false);
    w.PicOEMlogo->setVisible(false);
}

void resetBedingungen(V& v, FrmMain& w) {
    w.cboStartTrigger[0]->setCurrentIndex(0);
    w.cboStartTrigger[1]->setCurrentIndex(0);
    w.cboVerkn[0]->setCurrentIndex(0);
    // Each pass sets a pair, so bases 2 and 4 cover entries 2 to 5. Entries 0 and 1 have no
    // threshold set here and go to index 0 instead of 1.
    for (int base : {2, 4}) {
        w.cboStartTrigger[base]->setCurrentIndex(1);
        w.cboStartTrigger[base + 1]->setCurrentIndex(1);
        w.txtTriggerschwelle[base]->setText(QStringLiteral("-200"));
        w.txtTriggerschwelle[base + 1]->setText(QStringLiteral("-200"));
        // The thresholds in use are the ones shown: a new series must not stop or raise an
        // alarm at 0 degrees while its fields say -200.
        v.Schwelle[base] = v.Schwelle[base + 1] = -200;
    }
    w.cboVerkn[1]->setCurrentIndex(0);
    w.cboVerkn[2]->setCurrentIndex(0);
}

void showExportDialog(Context& ctx, FrmMain& w, FileState& state, int mode) {
    static const QString captions[3][2] = {
        {QStringLiteral("Messwerte exportieren"), QStringLiteral("Exportieren")},
        {QStringLiteral("Messwerte kopieren"), QStringLiteral("Kopieren")},
        {QStringLiteral("Messwerte drucken"), QStringLiteral("Drucken")},
    };
    // Every mode other than 0 and 1 uses the print captions, which keeps the index within the
    // three rows.
    const int row = mode == 0 || mode == 1 ? mode : 2;
    // Every command starts with a freshly loaded dialog.
    if (state.dialog) {
        // The old dialog is destroyed at once, so that two range dialogs never share the mode and
        // range in V. The QPointer turns null by itself when the dialog was deleted earlier.
        state.dialog->close();
        delete state.dialog;
    }
    ctx.v.TabellenModus = mode;
    auto* dlg = new FrmExport(ctx, &w);
    dlg->setWindowTitle(captions[row][0]);
    dlg->cmdOK->setText(captions[row][1]);
    state.dialog = dlg;
    dlg->Laden();
    // Read after Laden, since the dialog has not tried to open the file before that.
    state.datOffen = dlg->datOffen();
    dlg->show();
}

}  // namespace

void installFileCommands(Context& ctx, FrmMain& w) {
    auto state = std::make_shared<FileState>();
    Ops& ops = ctx.ops;

    // A title operation that is already installed is kept; only empty ones are filled.
    if (!ops.SetCaption) ops.SetCaption = [&w](const QString& t) { w.setWindowTitle(t); };
    if (!ops.Caption) ops.Caption = [&w] { return w.windowTitle(); };

    // The widgets and DateiOffen change together here and in HideMessreihe, so code that tests
    // DateiOffen agrees with what the window shows.
    ops.ShowMessreihe = [&ctx, &w] {
        serienAnsicht(w, true);
        ctx.v.DateiOffen = true;
    };
    ops.HideMessreihe = [&ctx, &w] {
        serienAnsicht(w, false);
        ctx.v.DateiOffen = false;
    };

    FileCommandsView view;
    view.resetBedingungen = [&ctx, &w] { resetBedingungen(ctx.v, w); };
    view.enableGrenze = [&w] { w.cmdGrenze->setEnabled(true); };
    // Has to exist before a menu item can fire, because the handlers below use the pointer without
    // a check.
    state->commands = std::make_unique<FileCommands>(ctx, std::move(view));

    QObject::connect(w.mnuNeu, &QAction::triggered, &w, [state] { state->commands->Neu(); });
    QObject::connect(w.mnuOpen, &QAction::triggered, &w, [state] { state->commands->Oeffnen(); });
    QObject::connect(w.mnuStore, &QAction::triggered, &w, [state] { state->commands->Speichern(); });
    QObject::connect(w.mnuStoreAs, &QAction::triggered, &w, [state] { state->commands->SpeichernUnter(); });

    ops.ShowExportDialog = [&ctx, &w, state](int mode) { showExportDialog(ctx, w, *state, mode); };
    ops.ExportTabelle = [&ctx, &w, state] {
        // The note is copied and cleared before the export runs, so a second export without a new
        // dialog passes false.
        const bool offen = state->datOffen;
        state->datOffen = false;   // the export closes the values file
        ExportFelder felder{w.txtBeschr->toPlainText(), w.txtStd->text(), w.txtMin->text()};
        ExportTabelle(ctx, felder, offen);
    };
    // The operation is looked up when the item is triggered, so one put in its place later is the
    // one that runs.
    QObject::connect(w.mnuExport, &QAction::triggered, &w, [&ops] { callOp(ops.ShowExportDialog, 0); });
    QObject::connect(w.mnuCopyTabelle, &QAction::triggered, &w, [&ops] { callOp(ops.ShowExportDialog, 1); });
    QObject::connect(w.mnu_PrintTab, &QAction::triggered, &w, [&ops] { callOp(ops.ShowExportDialog, 2); });
}
