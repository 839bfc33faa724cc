#include "device/forms/DeviceController.h"

#include "base/core/Context.h"
#include "base/forms/FrmMain.h"
#include "device/core/PortSettings.h"
#include "device/forms/FrmGerTyp.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>

namespace {
// Keeps a button disabled whatever enables it later.
class StaysDisabled : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::EnabledChange) {
            auto* b = static_cast<QWidget*>(o);
            if (b->isEnabled()) b->setEnabled(false);
        }
        return false;
    }
};
}  // namespace

DeviceController::DeviceController(Context& ctx, FrmMain& w, Hauptfenster& window, Receiver& receive)
    : ctx_(ctx), w_(w), window_(window), receive_(receive) {
    connect(w.mnuGerTypWahl, &QAction::triggered, this, [this] { ShowGerTyp(); });
}

void DeviceController::ReadPortSettings() { PortSettings::ReadPortSettings(ctx_, *this); }

bool DeviceController::ApplyPortSettings() { return PortSettings::ApplyPortSettings(ctx_); }

void DeviceController::ShowGerTyp() {
    if (showing_) return;
    showing_ = true;
    {
        FrmGerTyp dlg(ctx_, window_, receive_, *this, &w_);
        dlg.measuringChannels = measuringChannels;
        dlg.exec();
    }
    showing_ = false;
    if (typeChosen) typeChosen();
}

void DeviceController::ViewOnly() {
    viewOnly_ = true;
    ctx_.msg.SetStatus(tr("Messgerät wird von einem anderen TKV-Fenster benutzt"));
    for (QAction* a : {w_.mnuGerTypWahl, w_.mnuMessung_LoadWin, w_.mnuMessung_Starten, w_.mnuMessung_TimeStart}) {
        if (!a) continue;
        a->setEnabled(false);
        connect(a, &QAction::changed, this, [a] {
            if (a->isEnabled()) a->setEnabled(false);
        });
    }
    if (QPushButton* start = w_.cmdMessung_Start) {
        start->setEnabled(false);
        start->installEventFilter(new StaysDisabled(this));
    }
}
