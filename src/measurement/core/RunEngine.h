#pragma once
// The measurement run: the start commands, RunMessung, the interval timer MessTimer, the
// minute timer tmMinute and StopMessung. A run is driven by its inputs and returns at once
// from each: RunMessung prepares it and returns when it has begun; each MessTimer event
// takes the due measurement (one pass per channel); Stop, the stop condition, the count or
// a failed write end it. What follows the end (the Start button's reload of the series,
// the end message, the alarm actions) happens at the end, whoever ended the run.
//
// The run is handed every reading outside a download (ReadingTaker, before the watchers
// hear it) and keeps the last value of each channel and which channels sent since the
// last measurement; a due measurement is taken from there.
//
// The run's state is one value (Phase), set in one place (setPhase), which also sets the
// flags the window shares (MessungLaeuft, WarteAufStartZeit) and tells the watchers each
// change of RunState once.
//
// The engine knows no widgets: what the main window shows goes through RunView. What
// happens in the run (its state, each value once it is on disk, a condition met, the
// instrument silent and back) it tells its Watcher, the program's list of watchers.

#include "base/core/Watcher.h"
#include "base/core/Hauptfenster.h"
#include "base/core/Messages.h"
#include "base/core/V.h"
#include "base/core/CurveDisplay.h"
#include "base/core/DeviceLink.h"
#include "base/core/SeriesFiles.h"
#include "base/core/Conditions.h"
#include "base/core/Parameter.h"
#include "base/core/Statistics.h"
#include "device/core/SilenceWatch.h"
#include "measurement/core/RunSchedule.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// What the run changes in the main window. A program without a window implements the
// operations it does not show as empty ones.
class RunView {
public:
    virtual ~RunView() = default;
    virtual void setStartControls(bool running) = 0;      // running: start commands off, Stop on
    virtual void setTabLocked(bool locked) = 0;           // the parameter tab control
    virtual void showGraphTab() = 0;
    virtual void enableLimit() = 0;                       // the "Grenzen anpassen" button
    virtual void showKanalWert(int ch, const QString& text) = 0;   // txtKanal1(ch)
    virtual void showCursorPos(const QString& text) = 0;           // txtCursorPos
    virtual void showClock(const QString& text) = 0;               // pnlUhr
    virtual void showAnzMesswerte(const QString& text) = 0;        // txtAnzMesswerte
};

class RunEngine : public QObject, public RunControl, public ReadingTaker, private SilenceListener {
    Q_OBJECT
public:
    // Everything a run works with besides its own timers.
    struct Partner {
        V& v;
        Messages& msg;
        Hauptfenster& window;       // caption, menu lock, StopMessung
        Parameter& parameter;
        SeriesFiles& files;
        Conditions& conditions;
        CurveDisplay& curve;
        Receiver& receive;
        Statistics& statistics;
        Watcher& watchers;     // the program's watchers (a WatcherList)
        SilenceWatch& silence;       // the instrument's silence; the run hears it with its own limit
    };

    // clock: the clock of the run (its time stamps, its grid and its timers); messTimer: the
    // main window's MessTimer on that clock. The engine hands itself to the receive path
    // as the taker of readings (Receiver::setRun), and takes itself back when it goes.
    RunEngine(Partner p, RunView& view, Clock& clock, ClockTimer& messTimer, QObject* parent = nullptr);
    ~RunEngine() override;

    // A reading outside a download: the last value of its channel, and the channel as the
    // one that sent last; during a run also the series' KanalModus from the record's kind.
    void takeReading(const Reading& a) override;
    // What the instrument sends gives no value, and why (a meter switched from temperature
    // to volts): the status line says so while the run goes on; empty: the run's own text again.
    void instrumentNote(const QString& text);

    // Commands.
    void startButton();    // cmdMessung_Start
    void startImmediately();  // mnuMessung_Starten
    void startWithTime();  // mnuMessung_TimeStart
    void stopButton();     // cmdMessung_Stop
    void tmMinuteTick();   // tmMinute, every 10 s, and once after a run of the Start button

    // Operations.
    // Ends a run (as its end: header, alarm, message), takes back an armed timed start, and
    // brings the start commands back: the one Stop, whoever asks (Stop button, Esc, a
    // signal, the recorder).
    void StopMessung() override;
    // Prepares the run and returns when it has begun (or could not begin).
    void RunMessung();
    void StartMessTimer();
    void StopMessTimer();

    // The program is ending (window closed): a run in progress is ended at once, quietly,
    // with its values file closed and its header rewritten with the actual count.
    void shutdown();

    // A run is going (from its start until its end).
    bool active() const {
        return phase_ == Phase::Preparing || phase_ == Phase::WaitingForTrigger || phase_ == Phase::Running ||
               phase_ == Phase::Ending;
    }
    bool shuttingDown() const { return shutdown_; }

    // How long the instrument may be silent during a run before the status line says so
    // ("Keine Messwerte vom Messgerät seit hh:mm:ss"); the run's own text returns with
    // the next record. As long as the readings' watchdog waits before "(kein)".
    int silenceMs = 5000;
    // The run has reported the instrument silent and no record has come since.
    bool reportsSilence() const { return silent_; }

signals:
    // The end of every run, after its end message; also when a start command began no run
    // or an armed start was taken back. The recorder ends here.
    void ended();

public:
    // For measuring the schedule: the run's time on the real monotonic clock and the time
    // of the next MessTimer event after its start.
    const QElapsedTimer& runClock() const { return runClock_; }
    int64_t nextDueMs() const { return dueMs_; }

private:
    // The run's one state. Idle: no run (NoRun, or Ended after one); WaitingForTime:
    // a timed start is armed; Preparing: the run is being set up (nothing told yet);
    // WaitingForTrigger and Running: MessungLaeuft; Ending: the end is being done (the
    // watchers hear Ended when it is done and the phase is Idle again).
    enum class Phase { Idle, WaitingForTime, Preparing, WaitingForTrigger, Running, Ending };
    // Sets the phase and the flags of the shared state that follow from it, and tells the
    // watchers the RunState it stands for, once per change (Preparing and Ending are told
    // when they are done: as running or waiting, as Ended).
    void setPhase(Phase p);
    // Between the start of the preparation and the start of the end.
    bool going() const {
        return phase_ == Phase::Preparing || phase_ == Phase::WaitingForTrigger || phase_ == Phase::Running;
    }
    bool recording() const { return phase_ == Phase::WaitingForTrigger || phase_ == Phase::Running; }

    // The run's preparation up to the first wait; false when the run could not start.
    bool prepare();
    // A due value while the run waits for its trigger: true when the start condition is
    // met by it (the value itself is not recorded).
    bool triggerMet();
    // Draws, shows and writes the value of channel ch; a complete measurement is counted,
    // folded into the statistics and checked against the stop condition.
    void takeValue(int ch, bool twoChannel);
    void onMessTimer();
    void markDue();
    // The passes of a due measurement: channel 0 then channel 1 of a pair, without waiting
    // in between; the run's end when one of them ended it.
    void passes();
    void failStart(int message);
    void endRun(bool quiet);
    // The end of a Start button's run (or its start that began none): the series read back.
    void afterStartButton();
    void updateClock(bool force);
    // The status text of the run, kept so that it can return after a silence.
    void runStatus(const QString& text);
    void silenceChanged(bool silent, const QDateTime& since) override;
    // Tells the watchers the run's state.
    void report(RunState z);
    void reportCondition(ConditionKind kind);
    QDateTime now() const { return clock_.now(); }
    std::int64_t clockMs() const { return clock_.monotonicMs(); }

    Partner p_;
    V& v_;
    RunView& view_;
    Clock& clock_;
    ClockTimer& messTimer_;
    std::unique_ptr<ClockTimer> clockTimer_;  // the clock panel's next minute
    Cadence tick_;
    QElapsedTimer runClock_;
    std::int64_t runStartMs_ = 0;    // the start of the grid on the run's clock
    int64_t dueMs_ = 0;
    Phase phase_ = Phase::Idle;
    bool startButton_ = false;   // the run was started by the Start button
    bool shutdown_ = false;
    // The readings: the last value of each channel, which channels sent since the last
    // measurement, and the channel of the last reading.
    ChannelValues last_{0, 0};
    std::array<bool, 2> sent_{false, false};
    int channels_ = 0;
    bool due_ = false;       // a measurement is due (MessTimer found the values it needs)
    WriteError writeError_ = WriteError::NoError;           // the write that ended the run
    int clockMinute_ = -1;
    QDateTime runTime_;    // when the measurement being recorded was taken
    bool silent_ = false;  // the status line names a silence
    QString runStatus_;
    RunEnd end_ = RunEnd::NotEnded;  // why the run ends or ended (Stop unless something else ends it)
    RecordedValue reading_;                  // the measurement being recorded
    QDateTime runStart_;                // when the run began (for the watchers)
    int scheduled_ = 0;                 // the values the run was started for
};
