#include "app/forms/Install.h"

#include "app/forms/ShellInstall.h"

// The subsystems, in the order they are installed. Each adds its own line here when it
// joins the program:
//   installDevice, installMeasurement, installFiles, installCurve, installOutput, installRun.
void installAll(Context& ctx, FrmMain& w) {
    installShell(ctx, w);
}
