#include "app/forms/Install.h"

#include "app/forms/FrmMain.h"
#include "app/forms/ShellInstall.h"
#include "device/forms/DeviceInstall.h"
#include "measurement/forms/MeasurementInstall.h"


// The subsystems, in the order they are installed. Still to join, each with its own line:
//   installReceive, installFiles, installCurve, installOutput, installRun.
void installAll(Context& ctx, FrmMain& w) {
    installShell(ctx, w);
    installDevice(ctx, w);
    installMeasurement(ctx, w);

    // Last: the shell ends a memory download on Timer1 only when the memory download
    // (its engine, object "DownloadEngine" below the main window) does not do it itself.
    if (!w.findChild<QObject*>(QStringLiteral("DownloadEngine"))) installDownloadTimeOut(ctx, w);
    // Controls that the subsystems added get their accessible names too.
    ApplyAccessibility(w);
}
