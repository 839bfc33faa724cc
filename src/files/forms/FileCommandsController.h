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
class TableOutput;

class FileCommandsController : public QObject, public TableExport {
    Q_OBJECT
public:
    FileCommandsController(Context& ctx, FrmMain& w, FileCommands::Partner p, TableOutput& output);

    FileCommands& commands() { return commands_; }
    // The range dialog of the table commands (0 export, 1 copy, 2 print or, with
    // `preview`, the print preview), freshly loaded.
    void ShowExportDialog(int mode, bool preview = false);
    // The range dialog while it is open, else null.
    FrmExport* exportDialog() const { return dialog_.data(); }

    void ExportTabelle() override;
    // "Export als CSV ...": the open series as CSV, where the user chooses.
    void ExportCsv();

private:
    static FileCommandsView view(V& v, FrmMain& w);

    Context& ctx_;
    FrmMain& w_;
    SeriesFiles& files_;
    Statistics& statistics_;
    TableOutput& output_;
    FileCommands commands_;
    QPointer<FrmExport> dialog_;
    bool datOpen_ = false;    // the range dialog opened the values file for the next table action
};
