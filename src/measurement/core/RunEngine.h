#pragma once
// The measurement run: the start commands, the run loop RunMessung, the interval timer
// MessTimer, the minute timer tmMinute and StopMessung. The loop lives inside the handler
// that started it and waits on the event loop (never polling) until a value falls due or
// the run is stopped; receive events, timers and clicks are handled meanwhile and talk to
// the loop only through the shared flags in V.
//
// The engine knows no widgets: what the main window shows goes through RunView. What
// happens in the run (its state, each value once it is on disk, a condition met, the
// instrument silent and back) it tells its Beobachter, the program's list of watchers.

#include "base/core/Beobachter.h"
#include "base/core/Hauptfenster.h"
#include "base/core/Messages.h"
#include "base/core/V.h"
#include "base/core/CurveDisplay.h"
#include "base/core/DeviceLink.h"
#include "base/core/SeriesFiles.h"
#include "base/core/Bedingungen.h"
#include "base/core/Parameter.h"
#include "base/core/Statistiken.h"
#include "measurement/core/Laufuhr.h"
#include "measurement/core/MessSchedule.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

// What the run changes in the main window. A program without a window implements the
// operations it does not show as empty ones.
class RunView {
public:
    virtual ~RunView() = default;
    virtual void setStartControls(bool running) = 0;      // running: start commands off, Stop on
    virtual void setTabLocked(bool locked) = 0;           // the parameter tab control
    virtual void showGrafikTab() = 0;
    virtual void enableGrenze() = 0;                      // the "Grenzen anpassen" button
    virtual void showKanalWert(int ch, const QString& text) = 0;   // txtKanal1(ch)
    virtual void showCursorPos(const QString& text) = 0;           // txtCursorPos
    virtual void showUhr(const QString& text) = 0;                 // pnlUhr, repainted
    virtual void showAnzMesswerte(const QString& text) = 0;        // txtAnzMesswerte
};

class RunEngine : public QObject {
    Q_OBJECT
public:
    // Everything a run works with besides its own timers.
    struct Partner {
        V& v;
        Messages& msg;
        Hauptfenster& fenster;      // caption, menu lock, StopMessung
        Parameter& parameter;
        SeriesFiles& dateien;
        Bedingungen& bedingungen;
        CurveDisplay& kurve;
        Receiver& empfang;
        Statistiken& statistik;
        Beobachter& beobachter;     // the program's watchers (a BeobachterListe)
    };

    // uhr: the clock of the run (its time stamps, its grid, its timers and its wait);
    // messTimer: the main window's MessTimer on that clock.
    RunEngine(Partner p, RunView& view, Laufuhr& uhr, Wecker& messTimer, QObject* parent = nullptr);

    // Commands.
    void startButton();    // cmdMessung_Start
    void startSofort();    // mnuMessung_Starten
    void startMitZeit();   // mnuMessung_TimeStart
    void stopButton();     // cmdMessung_Stop
    void tmMinuteTick();   // tmMinute, every 10 s, and once after a run of the Start button

    // Operations.
    void StopMessung();
    void RunMessung();
    void StartMessTimer();
    void StopMessTimer();

    // The program is ending (window closed): a run in progress is ended at once, quietly,
    // with its values file closed and its header rewritten with the actual count.
    void shutdown();

    bool active() const { return active_; }
    bool shuttingDown() const { return shutdown_; }

    // How long the instrument may be silent during a run before the status line says so
    // ("Keine Messwerte vom Messgerät seit hh:mm:ss"); the run's own text returns with
    // the next record. As long as the readings' watchdog waits before "(kein)".
    int stilleMs = 5000;
    // The run has reported the instrument silent and no record has come since.
    bool meldetStille() const { return stumm_; }

    // For measuring the schedule: the run's time on the real monotonic clock and the time
    // of the next MessTimer event after its start.
    const QElapsedTimer& messUhr() const { return messUhr_; }
    int64_t naechsterTerminMs() const { return terminMs_; }

private:
    // The run's preparation up to the first wait; false when the run could not start.
    bool vorbereiten();
    // A due value while the run waits for its trigger: true when the start condition is
    // met by it (the value itself is not recorded).
    bool triggerErfuellt();
    // Draws, shows and writes the value of channel ch; a complete measurement is counted,
    // folded into the statistics and checked against the stop condition.
    void wertAufnehmen(int ch, bool zweiKanal);
    void onMessTimer();
    void markDue();
    void failStart(int meldung);
    void endRun(bool quiet);
    void waitForEvents();
    void updateUhr(bool force);
    // The status text of the run, kept so that it can return after a silence.
    void laufStatus(const QString& text);
    void pruefeStille();
    void stilleVorbei();
    // Tells the watchers the run's state.
    void melde(LaufZustand z);
    void meldeBedingung(Bedingungsart art);
    QDateTime now() const { return uhr_.jetzt(); }
    std::int64_t uhrMs() const { return uhr_.uhrMs(); }

    Partner p_;
    V& v_;
    RunView& view_;
    Laufuhr& uhr_;
    Wecker& messTimer_;
    MessTakt takt_;
    QElapsedTimer messUhr_;
    std::int64_t messStartMs_ = 0;   // the start of the grid on the run's clock
    int64_t terminMs_ = 0;
    bool active_ = false;     // RunMessung is on the stack
    bool ended_ = false;      // the end of the current run has been done
    bool shutdown_ = false;
    Schreibfehler schreibFehler_ = Schreibfehler::Keiner;   // the write that ended the run
    int uhrMinute_ = -1;
    std::int64_t uhrPruefenMs_ = 0;   // before this (monotonic) time the clock's minute cannot have changed
    QDateTime messZeit_;   // when the measurement being recorded was taken
    // Silence of the instrument: one single-shot timer, armed for the moment the last
    // record would be stilleMs old; nothing runs while records come.
    std::unique_ptr<Wecker> stille_;
    bool stumm_ = false;
    std::int64_t stummSatz_ = -1;     // the last record before the silence
    std::int64_t laufStartMs_ = 0;
    QString laufStatus_;
    LaufEnde ende_ = LaufEnde::Keins;   // why the run ended (Stop unless something else ended it)
    Messwert messwert_;                 // the measurement being recorded
    QDateTime laufStart_;               // when the run began (for the watchers)
    int geplant_ = 0;                   // the values the run was started for
};
