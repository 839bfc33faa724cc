#include "app/forms/Install.h"

#include "app/forms/FrmMain.h"
#include "app/forms/ShellInstall.h"
#include "device/forms/DeviceInstall.h"
#include "curve/forms/CurveInstall.h"
#include "device/forms/ReceiveInstall.h"
#include "files/forms/FileCommandsInstall.h"
#include "files/forms/FilesInstall.h"
#include "measurement/forms/MeasurementInstall.h"
#include "measurement/forms/RunInstall.h"
#include "output/forms/OutputInstall.h"

// The subsystems, in the order they are installed.
void installAll(Context& ctx, FrmMain& w) {
    installShell(ctx, w);
    installDevice(ctx, w);
    installReceive(ctx, w);
    installMeasurement(ctx, w);
    installFiles(ctx, w);
    installFileCommands(ctx, w);   // after the files: it uses their operations
    installCurve(ctx, w);
    installRun(ctx, w);            // the run engine and the memory download
    installOutput(ctx, w);

    // Last: the shell ends a memory download on Timer1 only when the memory download
    // (its engine, object "DownloadEngine" below the main window) does not do it itself.
    if (!w.findChild<QObject*>(QStringLiteral("DownloadEngine"))) installDownloadTimeOut(ctx, w);
    // Controls that the subsystems added get their accessible names too.
    ApplyAccessibility(w);
}
