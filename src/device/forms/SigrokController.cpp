#include "device/forms/SigrokController.h"

#include "base/core/Context.h"
#include "base/core/Messages.h"
#include "base/forms/FrmMain.h"
#include "device/core/PortSettings.h"
#include "device/core/SigrokModuleLoader.h"
#include "device/forms/ReceiveController.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {

// Why no instrument was opened, in the interface's language where the reason is known.
QString failureText(SigrokFailure failure, const SigrokType& t, const QString& moduleText) {
    switch (failure) {
    case SigrokFailure::Driver:
        return SigrokController::tr("Der sigrok-Treiber \"%1\" ist nicht installiert").arg(t.driver);
    case SigrokFailure::Port:
        return SigrokController::tr("Die Schnittstelle %1 gibt es nicht").arg(t.conn);
    case SigrokFailure::Instrument:
        return SigrokController::tr("Kein Messgerät (Treiber %1) antwortet an %2").arg(t.driver, t.conn);
    case SigrokFailure::None:
        break;
    }
    return moduleText;
}

// A port that may yet come (an adapter not plugged in, an instrument switched off).
bool mayComeLater(SigrokFailure failure) {
    return failure == SigrokFailure::Port || failure == SigrokFailure::Instrument;
}

}  // namespace

QString SigrokController::downloadHint() {
    return tr("Den Speicher auslesen können nur die Messgeräte QX 9100 / QX 9200 und QX 8100 / QX 8200, "
              "nicht ein sigrok-Messgerät");
}

SigrokController::SigrokController(Context& ctx, FrmMain& w, ReceiveController& receive, WatcherList& watchers)
    : ctx_(ctx),
      w_(w),
      receive_(receive),
      watchers_(watchers),
      feed_(receive.path(), watchers, [this](const QString& text) { ctx_.msg.SetStatus(text); }),
      retry_(ctx.clock.timer()) {
    retry_->expired = [this] { retry(); };
    if (QAction* a = w_.mnuMessung_LoadWin)
        connect(a, &QAction::changed, this, [this, a] {
            if (active_ && a->isEnabled()) a->setEnabled(false);
        });
}

SigrokController::~SigrokController() {
    retry_->stop();
    instrument_.reset();
}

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
    retry_->stop();
    ++generation_;
    wasMeasuring_ = false;
    failureShown_ = false;
    active_ = true;
    setDownloadBlocked(true);
    type_ = t;
    auto fail = [&](const QString& text) {
        error = text;
        ctx_.msg.SetStatus(text);
        return false;
    };
    if (t.driver.isEmpty()) return fail(tr("Kein sigrok-Messgerät eingestellt (Messgerät / Auswählen...)"));
    SigrokModule* module = loadSigrokModule(error);
    if (!module) return fail(error);
    if (!module->drivers().contains(t.driver)) return fail(failureText(SigrokFailure::Driver, t, QString()));
    // The driver's look takes its time (a silent port up to seconds): on the scan's thread.
    ctx_.msg.SetStatus(searchingText());
    look();
    return true;
}

QString SigrokController::searchingText() const {
    return tr("Suche das Messgerät (Treiber %1) an %2 …").arg(type_.driver, type_.conn);
}

void SigrokController::look() {
    QString error;
    SigrokModule* module = loadSigrokModule(error);
    if (!module) return;
    const int generation = generation_;
    // While a look is under way its answer starts the next one.
    scan_.start(*module, type_, [this, generation](SigrokScanResult& r) { answered(generation, r); });
}

void SigrokController::answered(int generation, SigrokScanResult& r) {
    if (generation != generation_) {   // the type changed meanwhile: look for the new one
        if (active_ && !instrument_ && !retry_->isActive()) look();
        return;
    }
    if (!active_ || instrument_) return;
    if (!r.instrument) {
        // Said once; a port that may yet come is tried again every 2 s.
        if (!wasMeasuring_ && !failureShown_) ctx_.msg.SetStatus(failureText(r.failure, type_, r.error));
        failureShown_ = true;
        if (mayComeLater(r.failure)) retry_->start(kRetryMs);
        return;
    }
    QString text;
    if (!begin(std::move(r.instrument), r.channels, text)) {
        ctx_.msg.SetStatus(text);   // not the instrument meant (a channel it lacks): not tried again
        return;
    }
    watchers_.portChanged(true, type_.conn);
    if (wasMeasuring_) ctx_.msg.SetStatus(tr("Schnittstelle %1 wieder verbunden").arg(type_.conn));
    else if (failureShown_) ctx_.msg.SetStatus(tr("Schnittstelle %1 geöffnet").arg(type_.conn));
    else if (ctx_.msg.status() == searchingText()) ctx_.msg.SetStatus(QString());
}

bool SigrokController::begin(std::unique_ptr<SigrokInstrument> g, const QStringList& has, QString& error) {
    const QStringList channels = type_.channels.isEmpty() ? QStringList{has.value(0)} : type_.channels;
    for (const QString& c : channels)
        if (!has.contains(c)) {
            error = tr("Das Messgerät hat keinen Kanal %1 (es hat %2)")
                        .arg(c, has.isEmpty() ? tr("keine") : has.join(QStringLiteral(", ")));
            return false;
        }
    feed_.setChannels(channels);
    feed_.setDriver(type_.driver);
    type_.channels = channels;   // the same ones after a reopening
    const int generation = generation_;
    const bool ok = g->start(
        [this](const SigrokMeasurement& m) {
            receive_.restartWatchdog();
            feed_.take(m);
        },
        [this, generation](const QString&) {
            // Called from the instrument's own relay: it goes once that call has returned.
            QTimer::singleShot(0, this, [this, generation] {
                if (generation == generation_) lost();
            });
        },
        error);
    if (!ok) return false;
    instrument_ = std::move(g);
    has_ = has;
    return true;
}

bool SigrokController::channelsOf(const QString& driver, const QString& conn, QStringList& channels) const {
    if (!instrument_ || driver != type_.driver || conn != type_.conn) return false;
    channels = has_;
    return true;
}

void SigrokController::lost() {
    if (!instrument_) return;
    instrument_.reset();
    wasMeasuring_ = true;
    receive_.showLost();
    watchers_.portChanged(false, type_.conn);
    ctx_.msg.SetStatus(tr("Schnittstelle %1 nicht mehr verfügbar, sie wird neu geöffnet").arg(type_.conn));
    retry_->start(kRetryMs);
}

void SigrokController::retry() {
    if (active_ && !instrument_) look();
}

void SigrokController::deactivate() {
    instrument_.reset();
    retry_->stop();
    ++generation_;
    if (active_) setDownloadBlocked(false);
    active_ = false;
}

void SigrokController::setDownloadBlocked(bool blocked) {
    QAction* a = w_.mnuMessung_LoadWin;
    if (!a) return;
    const QString hint = blocked ? downloadHint() : QString();
    a->setEnabled(!blocked);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    if (w_.mnuMessung) w_.mnuMessung->setToolTipsVisible(blocked);
}
