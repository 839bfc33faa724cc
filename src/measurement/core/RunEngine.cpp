#include "measurement/core/RunEngine.h"

#include "base/core/DateValue.h"
#include "base/core/NumText.h"


RunEngine::RunEngine(Partner p, RunView& view, Clock& clock, ClockTimer& messTimer, QObject* parent)
    : QObject(parent), p_(p), v_(p.v), view_(view), clock_(clock), messTimer_(messTimer), uhrTimer_(clock.timer()) {
    messTimer_.expired = [this] { onMessTimer(); };
    uhrTimer_->expired = [this] { updateUhr(false); };
    p_.empfang.setRun(this);
}

RunEngine::~RunEngine() { p_.empfang.setRun(nullptr); }

void RunEngine::takeReading(const Reading& a) {
    if (a.kanal < 0 || a.kanal > 1) return;
    kanal_ = a.kanal;
    letzte_[size_t(a.kanal)] = a.wert;
    gesendet_[size_t(a.kanal)] = true;
    // The series' channels are those of the records that come while it is recorded.
    if (recording()) v_.KanalModus = a.kanalModus;
}

// ---------------------------------------------------------------- commands

void RunEngine::startButton() {
    // A download in progress sets MessungLaeuft too.
    if (active() || v_.MessungLaeuft || shutdown_) return;
    view_.enableGrenze();
    p_.parameter.SetStartJetzt();
    p_.kurve.ShowKurve();
    p_.msg.SetStatus(QStringLiteral(" Messung starten mit Zeit/Trigger-Option"));
    startSofort();
    if (active()) startButton_ = true;   // the series is read back at the run's end
    else nachStartButton();
}

void RunEngine::nachStartButton() {
    startButton_ = false;
    if (shutdown_) return;   // the window was closed during the run
    p_.dateien.LoadValues();
    tmMinuteTick();
}

void RunEngine::startSofort() {
    // A run or a download in progress, or a timed start armed: the start commands are
    // disabled then; a click that slips through changes nothing.
    if (phase_ != Phase::Idle || v_.MessungLaeuft || shutdown_) return;
    if (p_.dateien.OpenDatFile(DatNeuFragen) == -1) {
        emit ended();
        return;
    }
    view_.showGrafikTab();
    view_.setStartControls(true);
    p_.parameter.SetStartJetzt();
    RunMessung();
}

void RunEngine::startMitZeit() {
    if (phase_ != Phase::Idle || v_.MessungLaeuft || shutdown_) return;
    if (p_.dateien.OpenDatFile(DatNeuFragen) == -1) {
        emit ended();
        return;
    }
    view_.setStartControls(true);
    laufStart_ = QDateTime();
    geplant_ = v_.AnzMesswerte + 1;
    // Armed before the page change, whose curve shows an armed start as such.
    setPhase(Phase::WaitingForTime);
    view_.showGrafikTab();
    // After the page change, whose hint would otherwise hide that the run is waiting.
    p_.msg.SetStatus(QStringLiteral(" Warte auf Start-Zeit"));
    view_.setTabLocked(true);   // the parameters stay as armed until the run ends
}

void RunEngine::stopButton() {
    p_.msg.SetStatus(QStringLiteral(" Messung stoppen"));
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
        ende_ = RunEnd::Stop;
        setPhase(Phase::Idle);
        emit ended();
    }
}

void RunEngine::tmMinuteTick() {
    updateUhr(true);
    if (phase_ != Phase::WaitingForTime || shutdown_) return;
    // A download in progress delays the timed start to the first tick after it.
    if (v_.MessungLaeuft) return;
    if (v_.StartDatumZeit <= DateValue::FromDateTime(now())) RunMessung();
}

// ---------------------------------------------------------------- the run

void RunEngine::RunMessung() {
    if (active() || shutdown_) return;
    schreibFehler_ = Schreibfehler::Keiner;
    ende_ = RunEnd::Keins;
    laufStart_ = QDateTime();
    geplant_ = v_.AnzMesswerte + 1;
    setPhase(Phase::Preparing);
    // From here the run is driven by MessTimer, the watch, Stop and the minute timer.
    if (!vorbereiten()) emit ended();
}

void RunEngine::passes() {
    int ch = -1;   // the channel taken in this pass; -1 before the first of a measurement
    while (faellig_ && recording() && ende_ == RunEnd::Keins) {
        const bool zweiKanal = v_.KanalModus == 2;
        ch = zweiKanal ? (ch == -1 ? 0 : 1) : kanal_;
        if (phase_ == Phase::WaitingForTrigger) {
            if (triggerErfuellt()) ch = -1;
        } else {
            wertAufnehmen(ch, zweiKanal);
        }
        if (!zweiKanal || ch == 1) {   // the measurement is complete
            faellig_ = false;
            ch = -1;
        }
        gesendet_[size_t(kanal_)] = false;
    }
    // The stop condition, the planned count or a failed write ends the run here.
    if (ende_ != RunEnd::Keins && going()) endRun(shutdown_);
}

bool RunEngine::vorbereiten() {
    V& v = v_;
    // The curve code draws on the curve area whenever no print is running.
    p_.parameter.ReadParameter();
    if (p_.dateien.WriteHedFile() == -1) {
        failStart(30);
        return false;
    }
    p_.dateien.CloseDatFile();
    for (int i = 0; i < MAX_SAMPLES; ++i) {
        v.Werte[0][i] = KEIN_WERT;
        v.Werte[1][i] = KEIN_WERT;
    }
    const bool ohneTrigger = p_.bedingungen.InitBedingungen();
    laufStatus(ohneTrigger ? QStringLiteral(" Messung läuft") : QStringLiteral(" Warte auf Triggerbedingung"));
    // The run's curve spans the run, from its own start to the second, whichever command
    // started it and whatever series or zoom the curve area showed before.
    laufStart_ = now();
    const QTime startZeit = laufStart_.time();
    v.ZeitAchseStart = startZeit.hour() * 3600 + startZeit.minute() * 60 + startZeit.second();
    v.ZeitSchritt = v.IntervallZeit;
    v.AnzSichtbar = v.AnzMesswerte;
    v.SichtStart = 0;
    p_.kurve.DrawAchsen();
    p_.dateien.CloseDatFile();
    p_.empfang.ClearReceive();
    p_.statistik.ResetStatistik();
    v.UeberwachungPrgGestartet = false;
    faellig_ = false;
    gesendet_ = {false, false};
    p_.fenster.LockMenus();
    if (p_.dateien.OpenDatFile(DatAnhaengen) == -1) {
        failStart(19);
        return false;
    }
    StartMessTimer();
    stumm_ = false;
    p_.silence.runBegins(*this, stilleMs);
    p_.empfang.ShowUnit();
    v.MessZaehler = 0;
    v.ZeitAktuell = v.ZeitAchseStart;
    updateUhr(true);
    geplant_ = v.AnzMesswerte + 1;
    setPhase(ohneTrigger ? Phase::Running : Phase::WaitingForTrigger);
    return true;
}

bool RunEngine::triggerErfuellt() {
    // Waiting for the trigger: the value that meets it is not recorded.
    if (!p_.bedingungen.CheckStartBedingung(letzte_)) return false;
    faellig_ = false;
    gesendet_ = {false, false};
    p_.bedingungen.AlarmStart();
    meldeBedingung(ConditionKind::Start);
    setPhase(Phase::Running);
    return true;
}

void RunEngine::wertAufnehmen(int ch, bool zweiKanal) {
    V& v = v_;
    if (!zweiKanal || ch == 0) {
        messZeit_ = now();   // the time the measurement is taken
        messwert_ = RecordedValue{};
    }
    const double wert = letzte_[size_t(ch)];
    p_.kurve.DrawWert(ch, wert);
    view_.showKanalWert(ch, NumText::Regional(wert));
    laufStatus(QStringLiteral("Messung : ") + NumText::Regional(v.MessZaehler + 1) + QStringLiteral(" / ") +
               messZeit_.toString(QStringLiteral("hh:mm")));
    messwert_.hat[ch] = true;
    messwert_.wert[ch] = wert;
    // A pair is written as one measurement with its second value.
    if (zweiKanal && ch == 0) return;
    messwert_.zeit = messZeit_;
    const Schreibfehler fehler = p_.dateien.WriteMessung(messwert_);
    if (fehler != Schreibfehler::Keiner) {
        // The measurement is not on disk (neither its values nor its time): the run ends
        // here and it is not counted, so the header states only what the files hold.
        schreibFehler_ = fehler;
        ende_ = RunEnd::Fehler;
    } else {
        // Here the measurement is on disk, values and time, synced: now the watchers hear of it.
        messwert_.nr = int(v.MessZaehler) + 1;
        messwert_.celsius = v.Celsius;
        p_.watchers.valueRecorded(messwert_);
        view_.showCursorPos(p_.statistik.FormatZeit(v.ZeitAktuell));
        v.ZeitAktuell = NumText::RoundEven(double(v.ZeitAktuell) + v.ZeitSchritt);
        v.MessZaehler += 1;
        p_.statistik.UpdateStatistik(ch, wert);
        p_.statistik.ShowStatistik(ch);
        if (zweiKanal) {
            p_.statistik.UpdateStatistik(0, letzte_[0]);
            p_.statistik.ShowStatistik(0);
        }
        if (p_.bedingungen.CheckStopBedingung(letzte_)) {
            ende_ = RunEnd::StopBedingung;
            meldeBedingung(ConditionKind::Stop);
        }
    }
    if (v.MessZaehler > v.AnzMesswerte && ende_ == RunEnd::Keins) ende_ = RunEnd::AnzahlErreicht;
}

void RunEngine::failStart(int meldung) {
    // The run did not start: everything back to idle, with the reason.
    StopMessTimer();
    uhrTimer_->stop();
    p_.silence.runEnds();
    stumm_ = false;
    faellig_ = false;
    p_.dateien.CloseDatFile();
    view_.setStartControls(false);
    view_.setTabLocked(false);
    p_.fenster.UnlockMenus();
    p_.msg.SetStatus(QString());
    ende_ = RunEnd::Fehler;
    setPhase(Phase::Idle);
    p_.msg.ShowError(meldung);
}

void RunEngine::endRun(bool quiet) {
    if (!going()) return;
    setPhase(Phase::Ending);
    V& v = v_;
    faellig_ = false;
    StopMessTimer();
    uhrTimer_->stop();
    p_.silence.runEnds();
    stumm_ = false;
    p_.dateien.CloseDatFile();
    view_.setStartControls(false);
    view_.setTabLocked(false);
    v.AnzMesswerte = int(v.MessZaehler);
    view_.showAnzMesswerte(NumText::Whole(v.AnzMesswerte));
    const bool kopfOk = p_.dateien.WriteHedFile() != -1;
    p_.fenster.UnlockMenus();
    if (schreibFehler_ != Schreibfehler::Keiner) ende_ = RunEnd::Fehler;
    else if (ende_ == RunEnd::Keins) ende_ = RunEnd::Stop;
    setPhase(Phase::Idle);
    if (!quiet) {   // the program is ending: no alarm program, no boxes
        p_.bedingungen.AlarmStop();
        p_.msg.SetStatus(QStringLiteral("Messreihe wurde abgeschlossen"));
        // One message: the write that ended the run, else a header that could not be written.
        if (schreibFehler_ == Schreibfehler::Dat) p_.msg.ShowError(33);
        else if (schreibFehler_ == Schreibfehler::Tim) p_.msg.ShowErrorText(MeldungTimSpeichern());
        else if (!kopfOk) p_.msg.ShowError(30);
        p_.msg.ShowInfo(2);
    }
    if (startButton_) nachStartButton();
    emit ended();
}

void RunEngine::shutdown() {
    shutdown_ = true;
    if (phase_ == Phase::WaitingForTime) {
        ende_ = RunEnd::Stop;
        setPhase(Phase::Idle);
    }
    if (going()) {
        if (ende_ == RunEnd::Keins) ende_ = RunEnd::Stop;
        endRun(true);
    }
}

// ---------------------------------------------------------------- timers

void RunEngine::StartMessTimer() {
    V& v = v_;
    takt_ = messTaktStart(v.IntervallZeit);
    messUhr_.start();
    messStartMs_ = uhrMs();
    terminMs_ = kErsterTaktMs;
    messTimer_.start(int(terminMs_));
}

void RunEngine::StopMessTimer() { messTimer_.stop(); }

void RunEngine::onMessTimer() {
    if (!recording()) return;
    const MessRasterSchritt s = messRasterEreignis(takt_, terminMs_, uhrMs() - messStartMs_);
    if (s.faellig) markDue();
    messTimer_.start(int(s.warteMs));
    passes();
}

void RunEngine::markDue() {
    // A pair needs a value of each channel since the last measurement, a single channel
    // one of the channel that sent last.
    if (v_.KanalModus == 2) {
        if (gesendet_[0] && gesendet_[1]) faellig_ = true;
    } else if (gesendet_[size_t(kanal_)]) {
        faellig_ = true;
    }
}

// ---------------------------------------------------------------- helpers

void RunEngine::updateUhr(bool force) {
    // During a run the clock panel changes with the minute: its timer is armed for the
    // next change of minute (tmMinute shows the time every 10 s besides, also after the
    // clock was set).
    const QDateTime t = now();
    const int msInMinute = t.time().second() * 1000 + t.time().msec();
    if (going()) uhrTimer_->start(60000 - msInMinute);
    const int minute = t.time().hour() * 60 + t.time().minute();
    if (!force && minute == uhrMinute_) return;
    uhrMinute_ = minute;
    view_.showUhr(t.toString(QStringLiteral("hh:mm")));
}

// ---------------------------------------------------------------- a silent instrument

void RunEngine::laufStatus(const QString& text) {
    laufStatus_ = text;
    p_.msg.SetStatus(text);
}

void RunEngine::instrumentNote(const QString& text) {
    if (!recording()) {
        p_.msg.SetStatus(text);
        return;
    }
    p_.msg.SetStatus(text.isEmpty() ? laufStatus_ : text);
}

void RunEngine::silenceChanged(bool silent, const QDateTime& since) {
    if (!recording()) return;
    stumm_ = silent;
    if (silent)
        p_.msg.SetStatus(QStringLiteral("Keine Messwerte vom Messgerät seit ") + since.toString(QStringLiteral("hh:mm:ss")));
    else
        p_.msg.SetStatus(laufStatus_);
}

// ---------------------------------------------------------------- the run's state

void RunEngine::setPhase(Phase p) {
    if (p == phase_) return;
    const bool warAufnahme = recording();
    phase_ = p;
    v_.WarteAufStartZeit = p == Phase::WaitingForTime;
    // A download sets MessungLaeuft as well; the run changes it only at its own edges.
    if (warAufnahme || recording()) v_.MessungLaeuft = recording();
    switch (p) {
    case Phase::WaitingForTime: melde(RunState::WarteAufStartZeit); break;
    case Phase::WaitingForTrigger: melde(RunState::WarteAufTrigger); break;
    case Phase::Running: melde(RunState::Laeuft); break;
    case Phase::Idle: melde(RunState::Beendet); break;   // every way back is an end
    case Phase::Preparing:
    case Phase::Ending: break;   // told when it is done
    }
}

// ---------------------------------------------------------------- the watchers

void RunEngine::melde(RunState z) {
    const V& v = v_;
    RunStatus s;
    s.zustand = z;
    s.ende = z == RunState::Beendet ? ende_ : RunEnd::Keins;
    s.messreihe = v.BasisName.endsWith(QLatin1Char('.')) ? v.BasisName.chopped(1) : v.BasisName;
    s.intervall = v.IntervallZeit;
    // A run takes one value more than AnzMesswerte; at its end AnzMesswerte is what it took.
    s.geplant = z == RunState::Beendet ? geplant_ : v.AnzMesswerte + 1;
    s.werte = int(v.MessZaehler);
    s.start = z == RunState::WarteAufStartZeit ? DateValue::ToDateTime(v.StartDatumZeit) : laufStart_;
    // The run begins at the minute timer's tick at or after the start time; its grid then
    // runs from there: the first value a second on, after a start condition the next due event.
    if (z == RunState::WarteAufStartZeit) s.firstDue = s.start.addMSecs(kErsterTaktMs);
    else if (z == RunState::Laeuft && v.MessZaehler == 0)
        s.firstDue = now().addMSecs(naechsterFaelligerMs(takt_, terminMs_) - (uhrMs() - messStartMs_));
    p_.watchers.runStateChanged(s);
}

void RunEngine::meldeBedingung(ConditionKind art) {
    const V& v = v_;
    const int basis = art == ConditionKind::Start ? 0 : art == ConditionKind::Stop ? 2 : 4;
    ConditionHit t;
    t.art = art;
    for (int ch = 0; ch < 2; ++ch) {
        const int e = basis + ch;
        t.kanal[ch] = v.TriggerModus[e] != 0 && v.BedingungErfuellt[e];
        t.ueber[ch] = v.TriggerModus[e] == 2;
        t.schwelle[ch] = v.Schwelle[e];
    }
    t.celsius = v.Celsius;
    t.zeit = now();
    p_.watchers.conditionMet(t);
}
