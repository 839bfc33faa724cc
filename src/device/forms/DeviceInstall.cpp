#include "device/forms/DeviceInstall.h"

#include "app/core/Context.h"
#include "app/forms/FrmMain.h"
#include "device/core/PortSettings.h"
#include "device/forms/FrmGerTyp.h"

#include <QAction>
#include <memory>

void installDevice(Context& ctx, FrmMain& w) {
    Ops& ops = ctx.ops;
    ops.ReadPortSettings = [&ctx] { PortSettings::ReadPortSettings(ctx); };
    ops.ApplyPortSettings = [&ctx] { return PortSettings::ApplyPortSettings(ctx); };

    // One device-type dialog at a time: a settings store that cannot be read while the
    // dialog loads asks for the dialog again, which is already there.
    auto showing = std::make_shared<bool>(false);
    ops.ShowGerTyp = [&ctx, &w, showing] {
        if (*showing) return;
        *showing = true;
        {
            FrmGerTyp dlg(ctx, &w);
            dlg.exec();
        }
        *showing = false;
    };

    if (!ops.Caption) ops.Caption = [&w] { return w.windowTitle(); };
    if (!ops.SetCaption) ops.SetCaption = [&w](const QString& t) { w.setWindowTitle(t); };

    QObject::connect(w.mnuGerTypWahl, &QAction::triggered, &w, [&ctx] { callOp(ctx.ops.ShowGerTyp); });
}
