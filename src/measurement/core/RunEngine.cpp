#include "measurement/core/RunEngine.h"

#include "app/core/DateValue.h"
#include "app/core/NumText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace {
int kanalIndex(int k) { return std::clamp(k, 0, 2); }
}  // namespace

RunEngine::RunEngine(Context& ctx, RunView view, QTimer* messTimer, QObject* parent)
    : QObject(parent), ctx_(ctx), view_(std::move(view)), messTimer_(messTimer) {
    messTimer_->setSingleShot(true);
    messTimer_->setTimerType(Qt::PreciseTimer);
    connect(messTimer_, &QTimer::timeout, this, &RunEngine::onMessTimer);
}

// ---------------------------------------------------------------- commands

void RunEngine::startButton() {
    V& v = ctx_.v;
    if (active_ || v.MessungLaeuft || shutdown_) return;
    viewCall(view_.enableGrenze);
    callOp(ctx_.ops.SetStartJetzt);
    callOp(ctx_.ops.ShowKurve);
    ctx_.msg.SetStatus(QStringLiteral(" Messung starten mit Zeit/Trigger-Option"));
    startSofort();
    if (shutdown_) return;   // the window was closed during the run
    callOp(ctx_.ops.LoadValues);
    tmMinuteTick();
}

void RunEngine::startSofort() {
    V& v = ctx_.v;
    // A run or a download in progress, or a timed start armed: the start commands are
    // disabled then; a click that slips through changes nothing.
    if (active_ || v.MessungLaeuft || v.WarteAufStartZeit || shutdown_) return;
    if (!ctx_.ops.OpenDatFile || ctx_.ops.OpenDatFile(DatNeuFragen) == -1) return;
    viewCall(view_.showGrafikTab);
    viewCall(view_.setStartControls, true);
    callOp(ctx_.ops.SetStartJetzt);
    RunMessung();
}

void RunEngine::startMitZeit() {
    V& v = ctx_.v;
    if (active_ || v.MessungLaeuft || v.WarteAufStartZeit || shutdown_) return;
    if (!ctx_.ops.OpenDatFile || ctx_.ops.OpenDatFile(DatNeuFragen) == -1) return;
    viewCall(view_.setStartControls, true);
    v.WarteAufStartZeit = true;
    viewCall(view_.showGrafikTab);
    // After the page change, whose hint would otherwise hide that the run is waiting.
    ctx_.msg.SetStatus(QStringLiteral(" Warte auf Start-Zeit"));
    viewCall(view_.setTabLocked, true);   // the parameters stay as armed until the run ends
}

void RunEngine::stopButton() {
    ctx_.msg.SetStatus(QStringLiteral(" Messung stoppen"));
    StopMessung();
}

void RunEngine::StopMessung() {
    ctx_.v.MessungLaeuft = false;
    ctx_.v.WarteAufStartZeit = false;
    viewCall(view_.setStartControls, false);
    viewCall(view_.setTabLocked, false);
}

void RunEngine::tmMinuteTick() {
    updateUhr(true);
    V& v = ctx_.v;
    if (!v.WarteAufStartZeit || shutdown_) return;
    // A download in progress delays the timed start to the first tick after it.
    if (active_ || v.MessungLaeuft) return;
    if (v.StartDatumZeit <= DateValue::FromDateTime(now())) {
        v.WarteAufStartZeit = false;
        RunMessung();
    }
}

// ---------------------------------------------------------------- the run

void RunEngine::RunMessung() {
    V& v = ctx_.v;
    Ops& ops = ctx_.ops;
    if (active_ || shutdown_) return;
    active_ = true;
    ended_ = false;
    schreibFehler_ = false;

    // Preparation. The curve code draws on the curve area whenever no print is running.
    callOp(ops.ReadParameter);
    if (!ops.WriteHedFile || ops.WriteHedFile() == -1) {
        failStart(30);
        return;
    }
    callOp(ops.CloseDatFile);
    for (int i = 0; i < MAX_SAMPLES; ++i) {
        v.Werte[0][i] = KEIN_WERT;
        v.Werte[1][i] = KEIN_WERT;
    }
    callOp(ops.InitBedingungen);
    ctx_.msg.SetStatus(v.StartBedingungErfuellt ? QStringLiteral(" Messung läuft")
                                                : QStringLiteral(" Warte auf Triggerbedingung"));
    callOp(ops.DrawAchsen);
    callOp(ops.CloseDatFile);
    callOp(ops.ClearReceive);
    callOp(ops.ResetStatistik);
    v.UeberwachungPrgGestartet = false;
    v.MessungLaeuft = true;
    v.WertFaellig = false;
    int ch = -1;
    v.WertEmpfangen[0] = v.WertEmpfangen[1] = false;
    callOp(ops.LockMenus);
    if (!ops.OpenDatFile || ops.OpenDatFile(DatAnhaengen) == -1) {
        failStart(19);
        return;
    }
    StartMessTimer();
    callOp(ops.ShowUnit);
    v.MessZaehler = 0;
    v.ZeitAktuell = v.ZeitAchseStart;
    updateUhr(true);

    // The loop: sleeps on the event loop until MessTimer marks a value as due or the run
    // is stopped; then takes the value of one channel per pass.
    while (v.MessungLaeuft && !ended_) {
        if (!v.WertFaellig) {
            waitForEvents();
            updateUhr(false);
            continue;
        }
        const bool zweiKanal = v.KanalModus == 2;
        if (!zweiKanal)
            ch = kanalIndex(v.AktKanal);
        else
            ch = (ch == -1) ? 0 : 1;

        if (!v.StartBedingungErfuellt) {
            // Waiting for the trigger: the value that meets it is not recorded.
            if (ops.CheckStartBedingung && ops.CheckStartBedingung()) {
                v.WertFaellig = false;
                ch = -1;
                v.WertEmpfangen[0] = v.WertEmpfangen[1] = false;
                callOp(ops.AlarmStart);
            }
        } else {
            const double wert = v.AktWert[ch];
            callOp(ops.DrawWert, ch, wert);
            viewCall(view_.showKanalWert, ch, NumText::Regional(wert));
            ctx_.msg.SetStatus(QStringLiteral("Messung : ") + NumText::Regional(v.MessZaehler + 1) +
                               QStringLiteral(" / ") + now().toString(QStringLiteral("hh:mm")));
            const bool geschrieben = ops.WriteValue && ops.WriteValue(ch) != -1;
            if (!geschrieben) {
                // The value is not on disk: the run ends here and this measurement is not
                // counted, so the header states only what the file holds.
                v.MessungLaeuft = false;
                schreibFehler_ = true;
            } else if (!zweiKanal || ch == 1) {
                viewCall(view_.showCursorPos, ops.FormatZeit ? ops.FormatZeit(v.ZeitAktuell) : QString());
                v.ZeitAktuell = NumText::RoundEven(double(v.ZeitAktuell) + v.ZeitSchritt);
                v.MessZaehler += 1;
                callOp(ops.UpdateStatistik, ch);
                callOp(ops.ShowStatistik, ch);
                if (zweiKanal) {
                    callOp(ops.UpdateStatistik, 0);
                    callOp(ops.ShowStatistik, 0);
                }
                if (ops.CheckStopBedingung && ops.CheckStopBedingung()) v.MessungLaeuft = false;
            }
            if (v.MessZaehler > v.AnzMesswerte) v.MessungLaeuft = false;
        }
        if (!zweiKanal || ch == 1) {
            v.WertFaellig = false;
            ch = -1;
        }
        v.WertEmpfangen[kanalIndex(v.AktKanal)] = false;
    }

    endRun(shutdown_);
    active_ = false;
}

void RunEngine::failStart(int meldung) {
    // The run did not start: everything back to idle, with the reason.
    V& v = ctx_.v;
    StopMessTimer();
    v.MessungLaeuft = false;
    v.WarteAufStartZeit = false;
    v.WertFaellig = false;
    callOp(ctx_.ops.CloseDatFile);
    viewCall(view_.setStartControls, false);
    viewCall(view_.setTabLocked, false);
    callOp(ctx_.ops.UnlockMenus);
    ctx_.msg.SetStatus(QString());
    active_ = false;
    ended_ = true;
    ctx_.msg.ShowError(meldung);
}

void RunEngine::endRun(bool quiet) {
    if (ended_) return;
    ended_ = true;
    V& v = ctx_.v;
    Ops& ops = ctx_.ops;
    v.MessungLaeuft = false;
    StopMessTimer();
    callOp(ops.CloseDatFile);
    viewCall(view_.setStartControls, false);
    viewCall(view_.setTabLocked, false);
    v.AnzMesswerte = int(v.MessZaehler);
    viewCall(view_.showAnzMesswerte, NumText::Whole(v.AnzMesswerte));
    const bool kopfOk = ops.WriteHedFile && ops.WriteHedFile() != -1;
    callOp(ops.UnlockMenus);
    if (quiet) return;   // the program is ending: no alarm program, no boxes
    callOp(ops.AlarmStop);
    ctx_.msg.SetStatus(QStringLiteral("Messreihe wurde abgeschlossen"));
    if (schreibFehler_) ctx_.msg.ShowError(33);
    if (!kopfOk) ctx_.msg.ShowError(30);
    ctx_.msg.ShowInfo(2);
}

void RunEngine::shutdown() {
    shutdown_ = true;
    ctx_.v.WarteAufStartZeit = false;
    if (active_ && !ended_) endRun(true);
}

// ---------------------------------------------------------------- timers

void RunEngine::StartMessTimer() {
    V& v = ctx_.v;
    takt_ = messTaktStart(v.IntervallZeit);
    v.MinutenZaehler = takt_.MinutenZaehler;
    v.IntervallMinuten = takt_.IntervallMinuten;
    v.IntervallRestMs = takt_.IntervallRestMs;
    messUhr_.start();
    terminMs_ = kErsterTaktMs;
    messTimer_->start(int(terminMs_));
}

void RunEngine::StopMessTimer() { messTimer_->stop(); }

void RunEngine::onMessTimer() {
    V& v = ctx_.v;
    if (!active_ || ended_ || !v.MessungLaeuft) return;
    const MessTaktSchritt s = messTaktEreignis(takt_);
    if (s.faellig) markDue();
    // Every event sits on the grid start + sum of the steps, so late wake-ups do not add
    // up. Events that are overdue by more than a whole step (the event loop was blocked)
    // are dropped rather than fired in a burst with the same old reading.
    terminMs_ += s.naechsterMs;
    const int64_t jetzt = messUhr_.elapsed();
    for (;;) {
        MessTakt probe = takt_;
        const MessTaktSchritt p = messTaktEreignis(probe);
        if (terminMs_ + p.naechsterMs > jetzt) break;
        takt_ = probe;
        terminMs_ += p.naechsterMs;
    }
    v.MinutenZaehler = takt_.MinutenZaehler;
    messTimer_->start(int(std::max<int64_t>(0, terminMs_ - jetzt)));
}

void RunEngine::markDue() {
    V& v = ctx_.v;
    if (v.KanalModus == 2) {
        if (v.WertEmpfangen[0] && v.WertEmpfangen[1]) v.WertFaellig = true;
    } else if (v.WertEmpfangen[kanalIndex(v.AktKanal)]) {
        v.WertFaellig = true;
    }
}

// ---------------------------------------------------------------- helpers

void RunEngine::waitForEvents() {
    // Blocks until at least one event (serial input, a timer, a click) has been handled.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void RunEngine::updateUhr(bool force) {
    const QDateTime t = now();
    const int minute = t.time().hour() * 60 + t.time().minute();
    if (!force && minute == uhrMinute_) return;
    uhrMinute_ = minute;
    viewCall(view_.showUhr, t.toString(QStringLiteral("hh:mm")));
}
