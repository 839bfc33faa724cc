#pragma once
// The measurement run: the start commands, the run loop RunMessung, the interval timer
// MessTimer, the minute timer tmMinute and StopMessung. The loop lives inside the handler
// that started it and waits on the event loop (never polling) until a value falls due or
// the run is stopped; receive events, timers and clicks are handled meanwhile and talk to
// the loop only through the shared flags in V.
//
// The engine knows no widgets: what the main window shows goes through RunView.

#include "base/core/Hauptfenster.h"
#include "base/core/Messages.h"
#include "base/core/V.h"
#include "base/core/CurveDisplay.h"
#include "base/core/DeviceLink.h"
#include "base/core/SeriesFiles.h"
#include "base/core/Bedingungen.h"
#include "base/core/Parameter.h"
#include "base/core/Statistiken.h"
#include "measurement/core/MessSchedule.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

class QTimer;

// What the run changes in the main window.
struct RunView {
    std::function<void(bool running)> setStartControls; // running: start commands off, Stop on
    std::function<void(bool locked)> setTabLocked;      // the parameter tab control
    std::function<void()> showGrafikTab;
    std::function<void()> enableGrenze;                  // the "Grenzen anpassen" button
    std::function<void(int ch, const QString&)> showKanalWert;   // txtKanal1(ch)
    std::function<void(const QString&)> showCursorPos;           // txtCursorPos
    std::function<void(const QString&)> showUhr;                 // pnlUhr, repainted
    std::function<void(const QString&)> showAnzMesswerte;        // txtAnzMesswerte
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
    };

    // messTimer: the main window's MessTimer (single-shot, precise).
    RunEngine(Partner p, RunView view, QTimer* messTimer, QObject* parent = nullptr);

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
    // The run has reported the instrument silent and no record has come since.
    bool stumm() const { return stumm_; }
    bool shuttingDown() const { return shutdown_; }

    // The clock the loop and tmMinute read (replaceable for tests).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // The monotonic clock the receive path stamps its records with (replaceable for tests).
    std::function<std::int64_t()> uhrMs = [] { return Receiver::UhrMs(); };

    // How long the instrument may be silent during a run before the status line says so
    // ("Keine Messwerte vom Messgerät seit hh:mm:ss"); the run's own text returns with
    // the next record. As long as the readings' watchdog waits before "(kein)".
    int stilleMs = 5000;
    bool meldetStille() const { return stumm_; }

    // For measuring the schedule: the monotonic clock of the run and the time of the
    // next MessTimer event after its start.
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
    template <typename F, typename... A> void viewCall(const F& f, A&&... a) { if (f) f(std::forward<A>(a)...); }

    Partner p_;
    V& v_;
    RunView view_;
    QTimer* messTimer_;
    MessTakt takt_;
    QElapsedTimer messUhr_;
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
    QTimer stille_;
    bool stumm_ = false;
    std::int64_t stummSatz_ = -1;     // the last record before the silence
    std::int64_t laufStartMs_ = 0;
    QString laufStatus_;
};
