#include "device/forms/SigrokController.h"

#include "base/core/Context.h"
#include "base/core/Messages.h"
#include "base/forms/FrmMain.h"
#include "device/core/PortSettings.h"
#include "device/core/SigrokModuleLoader.h"
#include "device/forms/ReceiveController.h"

#include <QAction>
#include <QMenu>

const QString SigrokController::DownloadHint =
    QStringLiteral("Den Speicher auslesen können nur die Messgeräte QX 9100 / QX 9200 und QX 8100 / QX 8200, "
                   "nicht ein sigrok-Messgerät");

SigrokController::SigrokController(Context& ctx, FrmMain& w, ReceiveController& receive, WatcherList& watchers)
    : ctx_(ctx),
      w_(w),
      receive_(receive),
      watchers_(watchers),
      feed_(receive.path(), watchers, [this](const QString& text) { ctx_.msg.SetStatus(text); }) {
    if (QAction* a = w_.mnuMessung_LoadWin)
        connect(a, &QAction::changed, this, [this, a] {
            if (active_ && a->isEnabled()) a->setEnabled(false);
        });
}

SigrokController::~SigrokController() { instrument_.reset(); }

void SigrokController::follow() {
    if (ctx_.v.GerTyp != PortSettings::TypeSigrok) {
        deactivate();
        return;
    }
    const SigrokType t = SigrokSettings::read(ctx_.settings);
    // The same instrument already measuring (the dialog closed without a change) goes on.
    if (instrument_ && sigrokTypeText(t) == sigrokTypeText(type_) &&
        (t.channels.isEmpty() || t.channels == type_.channels))
        return;
    QString error;
    activate(t, error);
}

bool SigrokController::activate(const SigrokType& t, QString& error) {
    instrument_.reset();
    active_ = true;
    setDownloadBlocked(true);
    type_ = t;
    auto fail = [&](const QString& text) {
        error = text;
        ctx_.msg.SetStatus(text);
        return false;
    };
    if (t.driver.isEmpty()) return fail(QStringLiteral("Kein sigrok-Messgerät eingestellt (Messgerät / Auswählen...)"));
    SigrokModule* module = loadSigrokModule(error);
    if (!module) return fail(error);
    if (!module->drivers().contains(t.driver))
        return fail(QStringLiteral("Der sigrok-Treiber \"%1\" ist nicht installiert").arg(t.driver));
    SigrokFailure reason = SigrokFailure::None;
    QString text;
    std::unique_ptr<SigrokInstrument> g = module->open(t.driver, t.conn, t.serialcomm, reason, text);
    if (!g) return fail(text);
    const QStringList has = g->channels();
    const QStringList channels = t.channels.isEmpty() ? QStringList{has.value(0)} : t.channels;
    const QString missing = missingSigrokChannel(channels, has);
    if (!missing.isEmpty()) return fail(missing);
    feed_.setChannels(channels);
    type_.channels = channels;
    const bool ok = g->start(
        [this](const SigrokMeasurement& m) {
            receive_.restartWatchdog();
            feed_.take(m);
        },
        [this](const QString& why) {
            ctx_.msg.SetStatus(why);
            watchers_.portChanged(false, type_.conn);
        },
        text);
    if (!ok) return fail(text);
    instrument_ = std::move(g);
    watchers_.portChanged(true, t.conn);
    return true;
}

void SigrokController::deactivate() {
    instrument_.reset();
    if (active_) setDownloadBlocked(false);
    active_ = false;
}

void SigrokController::setDownloadBlocked(bool blocked) {
    QAction* a = w_.mnuMessung_LoadWin;
    if (!a) return;
    a->setEnabled(!blocked);
    a->setToolTip(blocked ? DownloadHint : QString());
    a->setStatusTip(blocked ? DownloadHint : QString());
    if (w_.mnuMessung) w_.mnuMessung->setToolTipsVisible(blocked);
}
