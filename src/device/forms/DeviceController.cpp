#include "device/forms/DeviceController.h"

#include "base/core/Context.h"
#include "base/forms/FrmMain.h"
#include "device/core/PortSettings.h"
#include "device/forms/FrmGerTyp.h"

#include <QAction>

DeviceController::DeviceController(Context& ctx, FrmMain& w, Hauptfenster& fenster, Receiver& empfang)
    : ctx_(ctx), w_(w), fenster_(fenster), empfang_(empfang) {
    connect(w.mnuGerTypWahl, &QAction::triggered, this, [this] { ShowGerTyp(); });
}

void DeviceController::ReadPortSettings() { PortSettings::ReadPortSettings(ctx_, *this); }

bool DeviceController::ApplyPortSettings() { return PortSettings::ApplyPortSettings(ctx_); }

void DeviceController::ShowGerTyp() {
    if (showing_) return;
    showing_ = true;
    {
        FrmGerTyp dlg(ctx_, fenster_, empfang_, *this, &w_);
        dlg.exec();
    }
    showing_ = false;
}
