#include "measurement/core/RunEngine.h"

#include "base/core/DateValue.h"
#include "base/core/NumText.h"

#include <algorithm>

namespace {
int kanalIndex(int k) { return std::clamp(k, 0, 2); }
}  // namespace

RunEngine::RunEngine(Partner p, RunView& view, Clock& clock, ClockTimer& messTimer, QObject* parent)
    : QObject(parent), p_(p), v_(p.v), view_(view), clock_(clock), messTimer_(messTimer), uhrTimer_(clock.timer()) {
    messTimer_.expired = [this] { onMessTimer(); };
    uhrTimer_->expired = [this] { updateUhr(false); };
}

// ---------------------------------------------------------------- commands

void RunEngine::startButton() {
    V& v = v_;
    if (active_ || v.MessungLaeuft || shutdown_) return;
    view_.enableGrenze();
    p_.parameter.SetStartJetzt();
    p_.kurve.ShowKurve();
    p_.msg.SetStatus(QStringLiteral(" Messung starten mit Zeit/Trigger-Option"));
    startSofort();
    if (active_) startButton_ = true;   // the series is read back at the run's end
    else nachStartButton();
}

void RunEngine::nachStartButton() {
    startButton_ = false;
    if (shutdown_) return;   // the window was closed during the run
    p_.dateien.LoadValues();
    tmMinuteTick();
}

void RunEngine::startSofort() {
    V& v = v_;
    // A run or a download in progress, or a timed start armed: the start commands are
    // disabled then; a click that slips through changes nothing.
    if (active_ || v.MessungLaeuft || v.WarteAufStartZeit || shutdown_) return;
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
    V& v = v_;
    if (active_ || v.MessungLaeuft || v.WarteAufStartZeit || shutdown_) return;
    if (p_.dateien.OpenDatFile(DatNeuFragen) == -1) {
        emit ended();
        return;
    }
    view_.setStartControls(true);
    v.WarteAufStartZeit = true;
    view_.showGrafikTab();
    // After the page change, whose hint would otherwise hide that the run is waiting.
    p_.msg.SetStatus(QStringLiteral(" Warte auf Start-Zeit"));
    view_.setTabLocked(true);   // the parameters stay as armed until the run ends
    laufStart_ = QDateTime();
    geplant_ = v.AnzMesswerte + 1;
    melde(RunState::WarteAufStartZeit);
}

void RunEngine::stopButton() {
    p_.msg.SetStatus(QStringLiteral(" Messung stoppen"));
    StopMessung();
}

void RunEngine::StopMessung() {
    V& v = v_;
    const bool wartete = v.WarteAufStartZeit && !active_;
    v.WarteAufStartZeit = false;
    if (active_ && !ended_) {
        // The run ends here, as its end: header, alarm, message, the controls back.
        v.MessungLaeuft = false;
        endRun(shutdown_);
        return;
    }
    view_.setStartControls(false);
    view_.setTabLocked(false);
    if (wartete) {   // the armed start was taken back
        ende_ = RunEnd::Stop;
        melde(RunState::Beendet);
        emit ended();
    }
}

void RunEngine::tmMinuteTick() {
    updateUhr(true);
    V& v = v_;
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
    V& v = v_;
    if (active_ || shutdown_) return;
    active_ = true;
    ended_ = false;
    schreibFehler_ = Schreibfehler::Keiner;
    ende_ = RunEnd::Keins;
    laufStart_ = QDateTime();
    geplant_ = v.AnzMesswerte + 1;
    // From here the run is driven by MessTimer, the watch, Stop and the minute timer.
    if (!vorbereiten()) emit ended();
}

void RunEngine::passes() {
    V& v = v_;
    int ch = -1;   // the channel taken in this pass; -1 before the first of a measurement
    while (v.WertFaellig && v.MessungLaeuft && !ended_) {
        const bool zweiKanal = v.KanalModus == 2;
        ch = zweiKanal ? (ch == -1 ? 0 : 1) : kanalIndex(v.AktKanal);
        if (!v.StartBedingungErfuellt) {
            if (triggerErfuellt()) ch = -1;
        } else {
            wertAufnehmen(ch, zweiKanal);
        }
        if (!zweiKanal || ch == 1) {   // the measurement is complete
            v.WertFaellig = false;
            ch = -1;
        }
        v.WertEmpfangen[kanalIndex(v.AktKanal)] = false;
    }
    if (!v.MessungLaeuft && active_ && !ended_) endRun(shutdown_);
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
    p_.bedingungen.InitBedingungen();
    laufStatus(v.StartBedingungErfuellt ? QStringLiteral(" Messung läuft")
                                        : QStringLiteral(" Warte auf Triggerbedingung"));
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
    v.MessungLaeuft = true;
    v.WertFaellig = false;
    v.WertEmpfangen[0] = v.WertEmpfangen[1] = false;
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
    melde(v.StartBedingungErfuellt ? RunState::Laeuft : RunState::WarteAufTrigger);
    return true;
}

bool RunEngine::triggerErfuellt() {
    // Waiting for the trigger: the value that meets it is not recorded.
    if (!p_.bedingungen.CheckStartBedingung()) return false;
    v_.WertFaellig = false;
    v_.WertEmpfangen[0] = v_.WertEmpfangen[1] = false;
    p_.bedingungen.AlarmStart();
    meldeBedingung(ConditionKind::Start);
    melde(RunState::Laeuft);
    return true;
}

void RunEngine::wertAufnehmen(int ch, bool zweiKanal) {
    V& v = v_;
    if (!zweiKanal || ch == 0) {
        messZeit_ = now();   // the time the measurement is taken
        messwert_ = RecordedValue{};
    }
    const double wert = v.AktWert[ch];
    p_.kurve.DrawWert(ch, wert);
    view_.showKanalWert(ch, NumText::Regional(wert));
    laufStatus(QStringLiteral("Messung : ") + NumText::Regional(v.MessZaehler + 1) + QStringLiteral(" / ") +
               messZeit_.toString(QStringLiteral("hh:mm")));
    if (ch < 2) {
        messwert_.hat[ch] = true;
        messwert_.wert[ch] = wert;
    }
    // A pair is written as one measurement with its second value.
    if (zweiKanal && ch == 0) return;
    messwert_.zeit = messZeit_;
    const Schreibfehler fehler = p_.dateien.WriteMessung(messwert_);
    if (fehler != Schreibfehler::Keiner) {
        // The measurement is not on disk (neither its values nor its time): the run ends
        // here and it is not counted, so the header states only what the files hold.
        v.MessungLaeuft = false;
        schreibFehler_ = fehler;
    } else {
        // Here the measurement is on disk, values and time, synced: now the watchers hear of it.
        messwert_.nr = int(v.MessZaehler) + 1;
        messwert_.celsius = v.Celsius;
        p_.watchers.valueRecorded(messwert_);
        view_.showCursorPos(p_.statistik.FormatZeit(v.ZeitAktuell));
        v.ZeitAktuell = NumText::RoundEven(double(v.ZeitAktuell) + v.ZeitSchritt);
        v.MessZaehler += 1;
        p_.statistik.UpdateStatistik(ch);
        p_.statistik.ShowStatistik(ch);
        if (zweiKanal) {
            p_.statistik.UpdateStatistik(0);
            p_.statistik.ShowStatistik(0);
        }
        if (p_.bedingungen.CheckStopBedingung()) {
            v.MessungLaeuft = false;
            ende_ = RunEnd::StopBedingung;
            meldeBedingung(ConditionKind::Stop);
        }
    }
    if (v.MessZaehler > v.AnzMesswerte) {
        v.MessungLaeuft = false;
        if (ende_ == RunEnd::Keins) ende_ = RunEnd::AnzahlErreicht;
    }
}

void RunEngine::failStart(int meldung) {
    // The run did not start: everything back to idle, with the reason.
    V& v = v_;
    StopMessTimer();
    uhrTimer_->stop();
    p_.silence.runEnds();
    stumm_ = false;
    v.MessungLaeuft = false;
    v.WarteAufStartZeit = false;
    v.WertFaellig = false;
    p_.dateien.CloseDatFile();
    view_.setStartControls(false);
    view_.setTabLocked(false);
    p_.fenster.UnlockMenus();
    p_.msg.SetStatus(QString());
    active_ = false;
    ended_ = true;
    ende_ = RunEnd::Fehler;
    melde(RunState::Beendet);
    p_.msg.ShowError(meldung);
}

void RunEngine::endRun(bool quiet) {
    if (ended_) return;
    ended_ = true;
    V& v = v_;
    v.MessungLaeuft = false;
    v.WertFaellig = false;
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
    melde(RunState::Beendet);
    active_ = false;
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
    if (v_.WarteAufStartZeit && !active_) {
        v_.WarteAufStartZeit = false;
        ende_ = RunEnd::Stop;
        melde(RunState::Beendet);
    }
    v_.WarteAufStartZeit = false;
    if (active_ && !ended_) {
        if (ende_ == RunEnd::Keins) ende_ = RunEnd::Stop;
        endRun(true);
    }
}

// ---------------------------------------------------------------- timers

void RunEngine::StartMessTimer() {
    V& v = v_;
    takt_ = messTaktStart(v.IntervallZeit);
    v.MinutenZaehler = takt_.MinutenZaehler;
    v.IntervallMinuten = takt_.IntervallMinuten;
    v.IntervallRestMs = takt_.IntervallRestMs;
    messUhr_.start();
    messStartMs_ = uhrMs();
    terminMs_ = kErsterTaktMs;
    messTimer_.start(int(terminMs_));
}

void RunEngine::StopMessTimer() { messTimer_.stop(); }

void RunEngine::onMessTimer() {
    V& v = v_;
    if (!active_ || ended_ || !v.MessungLaeuft) return;
    const MessRasterSchritt s = messRasterEreignis(takt_, terminMs_, uhrMs() - messStartMs_);
    if (s.faellig) markDue();
    v.MinutenZaehler = takt_.MinutenZaehler;
    messTimer_.start(int(s.warteMs));
    passes();
}

void RunEngine::markDue() {
    V& v = v_;
    if (v.KanalModus == 2) {
        if (v.WertEmpfangen[0] && v.WertEmpfangen[1]) v.WertFaellig = true;
    } else if (v.WertEmpfangen[kanalIndex(v.AktKanal)]) {
        v.WertFaellig = true;
    }
}

// ---------------------------------------------------------------- helpers

void RunEngine::updateUhr(bool force) {
    // During a run the clock panel changes with the minute: its timer is armed for the
    // next change of minute (tmMinute shows the time every 10 s besides, also after the
    // clock was set).
    const QDateTime t = now();
    const int msInMinute = t.time().second() * 1000 + t.time().msec();
    if (active_ && !ended_) uhrTimer_->start(60000 - msInMinute);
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

void RunEngine::silenceChanged(bool silent, const QDateTime& since) {
    if (!active_ || ended_ || !v_.MessungLaeuft) return;
    stumm_ = silent;
    if (silent)
        p_.msg.SetStatus(QStringLiteral("Keine Messwerte vom Messgerät seit ") + since.toString(QStringLiteral("hh:mm:ss")));
    else
        p_.msg.SetStatus(laufStatus_);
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
