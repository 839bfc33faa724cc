#include "measurement/core/RunEngine.h"

#include "base/core/DateValue.h"
#include "base/core/NumText.h"

#include <QCoreApplication>


RunEngine::RunEngine(Partner p, RunView& view, Clock& clock, ClockTimer& messTimer, QObject* parent)
    : QObject(parent), p_(p), v_(p.v), view_(view), clock_(clock), messTimer_(messTimer), clockTimer_(clock.timer()) {
    messTimer_.expired = [this] { onMessTimer(); };
    clockTimer_->expired = [this] { updateClock(false); };
    p_.receive.setRun(this);
}

RunEngine::~RunEngine() { p_.receive.setRun(nullptr); }

void RunEngine::takeReading(const Reading& a) {
    if (a.kanal < 0 || a.kanal > 1) return;
    channels_ = a.kanal;
    last_[size_t(a.kanal)] = a.wert;
    sent_[size_t(a.kanal)] = true;
    // The series' channels are those of the records that come while it is recorded.
    if (recording()) v_.KanalModus = a.kanalModus;
}

// ---------------------------------------------------------------- commands

void RunEngine::startButton() {
    // A download in progress sets MessungLaeuft too.
    if (active() || v_.MessungLaeuft || shutdown_) return;
    view_.enableLimit();
    p_.parameter.SetStartJetzt();
    p_.curve.ShowKurve();
    p_.msg.SetStatus(QCoreApplication::translate("RunEngine", " Messung starten mit Zeit/Trigger-Option"));
    startImmediately();
    if (active()) startButton_ = true;   // the series is read back at the run's end
    else afterStartButton();
}

void RunEngine::afterStartButton() {
    startButton_ = false;
    if (shutdown_) return;   // the window was closed during the run
    p_.files.LoadValues();
    tmMinuteTick();
}

void RunEngine::startImmediately() {
    // A run or a download in progress, or a timed start armed: the start commands are
    // disabled then; a click that slips through changes nothing.
    if (phase_ != Phase::Idle || v_.MessungLaeuft || shutdown_) return;
    if (p_.files.OpenDatFile(DatNeuFragen) == -1) {
        emit ended();
        return;
    }
    view_.showGraphTab();
    view_.setStartControls(true);
    p_.parameter.SetStartJetzt();
    RunMessung();
}

void RunEngine::startWithTime() {
    if (phase_ != Phase::Idle || v_.MessungLaeuft || shutdown_) return;
    if (p_.files.OpenDatFile(DatNeuFragen) == -1) {
        emit ended();
        return;
    }
    view_.setStartControls(true);
    runStart_ = QDateTime();
    scheduled_ = v_.AnzMesswerte + 1;
    // Armed before the page change, whose curve shows an armed start as such.
    setPhase(Phase::WaitingForTime);
    view_.showGraphTab();
    // After the page change, whose hint would otherwise hide that the run is waiting.
    p_.msg.SetStatus(QCoreApplication::translate("RunEngine", " Warte auf Start-Zeit"));
    view_.setTabLocked(true);   // the parameters stay as armed until the run ends
}

void RunEngine::stopButton() {
    p_.msg.SetStatus(QCoreApplication::translate("RunEngine", " Messung stoppen"));
    StopMessung();
}

void RunEngine::StopMessung() {
    if (going()) {
        // The run ends here, as its end: header, alarm, message, the controls back.
        endRun(shutdown_);
        return;
    }
    view_.setStartControls(false);
    view_.setTabLocked(false);
    if (phase_ == Phase::WaitingForTime) {   // the armed start was taken back
        end_ = RunEnd::Stop;
        setPhase(Phase::Idle);
        emit ended();
    }
}

void RunEngine::tmMinuteTick() {
    updateClock(true);
    if (phase_ != Phase::WaitingForTime || shutdown_) return;
    // A download in progress delays the timed start to the first tick after it.
    if (v_.MessungLaeuft) return;
    if (v_.StartDatumZeit <= DateValue::FromDateTime(now())) RunMessung();
}

// ---------------------------------------------------------------- the run

void RunEngine::RunMessung() {
    if (active() || shutdown_) return;
    writeError_ = WriteError::NoError;
    end_ = RunEnd::NotEnded;
    runStart_ = QDateTime();
    scheduled_ = v_.AnzMesswerte + 1;
    setPhase(Phase::Preparing);
    // From here the run is driven by MessTimer, the watch, Stop and the minute timer.
    if (!prepare()) emit ended();
}

void RunEngine::passes() {
    int ch = -1;   // the channel taken in this pass; -1 before the first of a measurement
    while (due_ && recording() && end_ == RunEnd::NotEnded) {
        const bool twoChannel = v_.KanalModus == 2;
        ch = twoChannel ? (ch == -1 ? 0 : 1) : channels_;
        if (phase_ == Phase::WaitingForTrigger) {
            if (triggerMet()) ch = -1;
        } else {
            takeValue(ch, twoChannel);
        }
        if (!twoChannel || ch == 1) {  // the measurement is complete
            due_ = false;
            ch = -1;
        }
        sent_[size_t(channels_)] = false;
    }
    // The stop condition, the planned count or a failed write ends the run here.
    if (end_ != RunEnd::NotEnded && going()) endRun(shutdown_);
}

bool RunEngine::prepare() {
    V& v = v_;
    // The curve code draws on the curve area whenever no print is running.
    p_.parameter.ReadParameter();
    if (p_.files.WriteHedFile() == -1) {
        failStart(30);
        return false;
    }
    p_.files.CloseDatFile();
    v.clearChannels();
    const bool withoutTrigger = p_.conditions.InitBedingungen();
    runStatus(withoutTrigger ? QCoreApplication::translate("RunEngine", " Messung läuft") : QCoreApplication::translate("RunEngine", " Warte auf Triggerbedingung"));
    // The run's curve spans the run, from its own start to the second, whichever command
    // started it and whatever series or zoom the curve area showed before.
    runStart_ = now();
    const QTime startZeit = runStart_.time();
    v.ZeitAchseStart = startZeit.hour() * 3600 + startZeit.minute() * 60 + startZeit.second();
    v.ZeitSchritt = v.IntervallZeit;
    v.AnzSichtbar = v.AnzMesswerte;
    v.SichtStart = 0;
    p_.curve.DrawAchsen();
    p_.files.CloseDatFile();
    p_.receive.ClearReceive();
    p_.statistics.ResetStatistik();
    v.UeberwachungPrgGestartet = false;
    due_ = false;
    sent_ = {false, false};
    p_.window.LockMenus();
    if (p_.files.OpenDatFile(DatAnhaengen) == -1) {
        failStart(19);
        return false;
    }
    StartMessTimer();
    silent_ = false;
    p_.silence.runBegins(*this, silenceMs);
    p_.receive.ShowUnit();
    v.MessZaehler = 0;
    v.ZeitAktuell = v.ZeitAchseStart;
    updateClock(true);
    scheduled_ = v.AnzMesswerte + 1;
    setPhase(withoutTrigger ? Phase::Running : Phase::WaitingForTrigger);
    return true;
}

bool RunEngine::triggerMet() {
    // Waiting for the trigger: the value that meets it is not recorded.
    if (!p_.conditions.CheckStartBedingung(last_)) return false;
    due_ = false;
    sent_ = {false, false};
    p_.conditions.AlarmStart();
    reportCondition(ConditionKind::Start);
    setPhase(Phase::Running);
    return true;
}

void RunEngine::takeValue(int ch, bool twoChannel) {
    V& v = v_;
    if (!twoChannel || ch == 0) {
        runTime_ = now();    // the time the measurement is taken
        reading_ = RecordedValue{};
    }
    const double wert = last_[size_t(ch)];
    p_.curve.DrawWert(ch, wert);
    view_.showKanalWert(ch, NumText::Regional(wert));
    runStatus(QCoreApplication::translate("RunEngine", "Messung : ") + NumText::Regional(v.MessZaehler + 1) + QStringLiteral(" / ") +
               runTime_.toString(QStringLiteral("hh:mm")));
    reading_.has[ch] = true;
    reading_.wert[ch] = wert;
    // A pair is written as one measurement with its second value.
    if (twoChannel && ch == 0) return;
    reading_.time = runTime_;
    const WriteError error = p_.files.WriteRecordedValue(reading_);
    if (error != WriteError::NoError) {
        // The measurement is not on disk (neither its values nor its time): the run ends
        // here and it is not counted, so the header states only what the files hold.
        writeError_ = error;
        end_ = RunEnd::Error;
    } else {
        // Here the measurement is on disk, values and time, synced: now the watchers hear of it.
        reading_.no = int(v.MessZaehler) + 1;
        reading_.celsius = v.Celsius;
        p_.watchers.valueRecorded(reading_);
        view_.showCursorPos(p_.statistics.FormatZeit(v.ZeitAktuell));
        v.ZeitAktuell = NumText::RoundEven(double(v.ZeitAktuell) + v.ZeitSchritt);
        v.MessZaehler += 1;
        p_.statistics.UpdateStatistik(ch, wert);
        p_.statistics.ShowStatistik(ch);
        if (twoChannel) {
            p_.statistics.UpdateStatistik(0, last_[0]);
            p_.statistics.ShowStatistik(0);
        }
        if (p_.conditions.CheckStopBedingung(last_)) {
            end_ = RunEnd::StopCondition;
            reportCondition(ConditionKind::Stop);
        }
    }
    if (v.MessZaehler > v.AnzMesswerte && end_ == RunEnd::NotEnded) end_ = RunEnd::CountReached;
}

void RunEngine::failStart(int message) {
    // The run did not start: everything back to idle, with the reason.
    StopMessTimer();
    clockTimer_->stop();
    p_.silence.runEnds();
    silent_ = false;
    due_ = false;
    p_.files.CloseDatFile();
    view_.setStartControls(false);
    view_.setTabLocked(false);
    p_.window.UnlockMenus();
    p_.msg.SetStatus(QString());
    end_ = RunEnd::Error;
    setPhase(Phase::Idle);
    p_.msg.ShowError(message);
}

void RunEngine::endRun(bool quiet) {
    if (!going()) return;
    setPhase(Phase::Ending);
    V& v = v_;
    due_ = false;
    StopMessTimer();
    clockTimer_->stop();
    p_.silence.runEnds();
    silent_ = false;
    p_.files.CloseDatFile();
    view_.setStartControls(false);
    view_.setTabLocked(false);
    v.AnzMesswerte = int(v.MessZaehler);
    view_.showAnzMesswerte(NumText::Whole(v.AnzMesswerte));
    const bool headerOk = p_.files.WriteHedFile() != -1;
    p_.window.UnlockMenus();
    if (writeError_ != WriteError::NoError) end_ = RunEnd::Error;
    else if (end_ == RunEnd::NotEnded) end_ = RunEnd::Stop;
    setPhase(Phase::Idle);
    if (!quiet) {   // the program is ending: no alarm program, no boxes
        p_.conditions.AlarmStop();
        p_.msg.SetStatus(QCoreApplication::translate("RunEngine", "Messreihe wurde abgeschlossen"));
        // One message: the write that ended the run, else a header that could not be written.
        if (writeError_ == WriteError::Dat) p_.msg.ShowError(33);
        else if (writeError_ == WriteError::Tim) p_.msg.ShowErrorText(MessageTimSave());
        else if (!headerOk) p_.msg.ShowError(30);
        p_.msg.ShowInfo(2);
    }
    if (startButton_) afterStartButton();
    emit ended();
}

void RunEngine::shutdown() {
    shutdown_ = true;
    if (phase_ == Phase::WaitingForTime) {
        end_ = RunEnd::Stop;
        setPhase(Phase::Idle);
    }
    if (going()) {
        if (end_ == RunEnd::NotEnded) end_ = RunEnd::Stop;
        endRun(true);
    }
}

// ---------------------------------------------------------------- timers

void RunEngine::StartMessTimer() {
    V& v = v_;
    tick_ = cadenceStart(v.IntervallZeit);
    runClock_.start();
    runStartMs_ = clockMs();
    dueMs_ = kFirstTickMs;
    messTimer_.start(int(dueMs_));
}

void RunEngine::StopMessTimer() { messTimer_.stop(); }

void RunEngine::onMessTimer() {
    if (!recording()) return;
    const GridStep s = gridEvent(tick_, dueMs_, clockMs() - runStartMs_);
    if (s.due) markDue();
    messTimer_.start(int(s.waitMs));
    passes();
}

void RunEngine::markDue() {
    // A pair needs a value of each channel since the last measurement, a single channel
    // one of the channel that sent last.
    if (v_.KanalModus == 2) {
        if (sent_[0] && sent_[1]) due_ = true;
    } else if (sent_[size_t(channels_)]) {
        due_ = true;
    }
}

// ---------------------------------------------------------------- helpers

void RunEngine::updateClock(bool force) {
    // During a run the clock panel changes with the minute: its timer is armed for the
    // next change of minute (tmMinute shows the time every 10 s besides, also after the
    // clock was set).
    const QDateTime t = now();
    const int msInMinute = t.time().second() * 1000 + t.time().msec();
    if (going()) clockTimer_->start(60000 - msInMinute);
    const int minute = t.time().hour() * 60 + t.time().minute();
    if (!force && minute == clockMinute_) return;
    clockMinute_ = minute;
    view_.showClock(t.toString(QStringLiteral("hh:mm")));
}

// ---------------------------------------------------------------- a silent instrument

void RunEngine::runStatus(const QString& text) {
    runStatus_ = text;
    p_.msg.SetStatus(text);
}

void RunEngine::instrumentNote(const QString& text) {
    if (!recording()) {
        p_.msg.SetStatus(text);
        return;
    }
    p_.msg.SetStatus(text.isEmpty() ? runStatus_ : text);
}

void RunEngine::silenceChanged(bool silent, const QDateTime& since) {
    if (!recording()) return;
    silent_ = silent;
    if (silent)
        p_.msg.SetStatus(QCoreApplication::translate("RunEngine", "Keine Messwerte vom Messgerät seit ") + since.toString(QStringLiteral("hh:mm:ss")));
    else
        p_.msg.SetStatus(runStatus_);
}

// ---------------------------------------------------------------- the run's state

void RunEngine::setPhase(Phase p) {
    if (p == phase_) return;
    const bool wasRecording = recording();
    phase_ = p;
    v_.WarteAufStartZeit = p == Phase::WaitingForTime;
    // A download sets MessungLaeuft as well; the run changes it only at its own edges.
    if (wasRecording || recording()) v_.MessungLaeuft = recording();
    switch (p) {
    case Phase::WaitingForTime: report(RunState::WarteAufStartZeit); break;
    case Phase::WaitingForTrigger: report(RunState::WaitForTrigger); break;
    case Phase::Running: report(RunState::Running); break;
    case Phase::Idle: report(RunState::Ended); break;    // every way back is an end
    case Phase::Preparing:
    case Phase::Ending: break;   // told when it is done
    }
}

// ---------------------------------------------------------------- the watchers

void RunEngine::report(RunState z) {
    const V& v = v_;
    RunStatus s;
    s.runState = z;
    s.end = z == RunState::Ended ? end_ : RunEnd::NotEnded;
    s.series = v.BasisName.endsWith(QLatin1Char('.')) ? v.BasisName.chopped(1) : v.BasisName;
    s.interval = v.IntervallZeit;
    // A run takes one value more than AnzMesswerte; at its end AnzMesswerte is what it took.
    s.scheduled = z == RunState::Ended ? scheduled_ : v.AnzMesswerte + 1;
    s.values = int(v.MessZaehler);
    s.start = z == RunState::WarteAufStartZeit ? DateValue::ToDateTime(v.StartDatumZeit) : runStart_;
    // The run begins at the minute timer's tick at or after the start time; its grid then
    // runs from there: the first value a second on, after a start condition the next due event.
    if (z == RunState::WarteAufStartZeit) s.firstDue = s.start.addMSecs(kFirstTickMs);
    else if (z == RunState::Running && v.MessZaehler == 0)
        s.firstDue = now().addMSecs(nextDueAtMs(tick_, dueMs_) - (clockMs() - runStartMs_));
    p_.watchers.runStateChanged(s);
}

void RunEngine::reportCondition(ConditionKind kind) {
    const V& v = v_;
    const int base = kind == ConditionKind::Start ? 0 : kind == ConditionKind::Stop ? 2 : 4;
    ConditionHit t;
    t.kind = kind;
    for (int ch = 0; ch < 2; ++ch) {
        const int e = base + ch;
        t.kanal[ch] = v.TriggerModus[e] != 0 && v.BedingungErfuellt[e];
        t.over[ch] = v.TriggerModus[e] == 2;
        t.threshold[ch] = v.Schwelle[e];
    }
    t.celsius = v.Celsius;
    t.time = now();
    p_.watchers.conditionMet(t);
}
