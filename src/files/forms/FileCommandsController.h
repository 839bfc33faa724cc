#pragma once
// The "&Datei" commands on the main window: New, Open, Save and Save As, and the table
// commands (export, copy, print) with their range dialog.

#include "files/core/Export.h"
#include "files/core/FileCommands.h"
#include "files/forms/FrmExport.h"

#include <QObject>
#include <QPointer>

class FrmExport;
class FrmMain;
class TabellenAusgabe;

class FileCommandsController : public QObject, public TabellenExport {
    Q_OBJECT
public:
    FileCommandsController(Context& ctx, FrmMain& w, FileCommands::Partner p, TabellenAusgabe& ausgabe);

    FileCommands& commands() { return commands_; }
    // The range dialog of the table commands (0 export, 1 copy, 2 print or, with
    // `seitenansicht`, the print preview), freshly loaded.
    void ShowExportDialog(int mode, bool seitenansicht = false);
    // The range dialog while it is open, else null.
    FrmExport* exportDialog() const { return dialog_.data(); }

    void ExportTabelle() override;
    // "Export als CSV ...": the open series as CSV, where the user chooses.
    void ExportCsv();

private:
    static FileCommandsView view(V& v, FrmMain& w);

    Context& ctx_;
    FrmMain& w_;
    SeriesFiles& dateien_;
    Statistiken& statistik_;
    TabellenAusgabe& ausgabe_;
    FileCommands commands_;
    QPointer<FrmExport> dialog_;
    bool datOffen_ = false;   // the range dialog opened the values file for the next table action
};
