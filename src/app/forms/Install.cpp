#include "app/forms/Install.h"

#include "app/forms/FrmMain.h"
#include "app/forms/ShellInstall.h"


// The subsystems, in the order they are installed. Each adds its own line here when it
// joins the program:
//   installDevice, installMeasurement, installFiles, installCurve, installOutput, installRun.
void installAll(Context& ctx, FrmMain& w) {
    installShell(ctx, w);

    // Last: the shell ends a memory download on Timer1 only when the memory download
    // (its engine, object "DownloadEngine" below the main window) does not do it itself.
    if (!w.findChild<QObject*>(QStringLiteral("DownloadEngine"))) installDownloadTimeOut(ctx, w);
}
