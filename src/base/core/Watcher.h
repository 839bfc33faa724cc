#pragma once
// What happens on the instrument link and in a run, told to whoever watches it: the main
// window, tkv-record's lines and status, the live service. The engines (receive path,
// port reconnect, run engine, conditions) tell a WatcherList, never a particular
// watcher.
//
// A watcher must return at once. It is called inside the engine's own step: a recorded
// value is on disk and synced before anyone hears of it, so no watcher can lose a value,
// but the next record and the next interval wait until every watcher has returned. A
// watcher does its slow work (network, disk) later on the event loop, never calls back
// into an engine, and never throws; the list catches what a watcher throws anyway, so a
// faulty watcher cannot end a run, and logs the first throw of each watcher (qWarning).

#include "base/core/RecordedValue.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <exception>
#include <vector>

// A reading as the receive path applied it: a value with its number, one channel.
struct Reading {
    int kanal = 0;          // 0 = "Kanal 1", 1 = "Kanal 2"
    double wert = 0;        // in the unit the instrument sends
    int kanalModus = 1;     // the channels the record's kind stands for (KanalModus): 1 or 2
    QString text;           // the value as the reading field shows it
    bool celsius = true;    // the unit as sent: °C, else °F
    QDateTime time;         // when the record was received (wall clock)
};

enum class RunState {
    NoRun,                  // no run since the program started
    WarteAufStartZeit,      // a timed start is armed
    WaitForTrigger,         // running, but the start condition is not met yet
    Running,
    Ended,
};

enum class RunEnd {
    NotEnded,               // the run has not ended
    CountReached,           // the planned number of values is recorded
    StopCondition,          // the stop condition was met
    Stop,                   // the user (or SIGINT/SIGTERM, or the window closing) stopped it
    Error,                  // a value could not be written
};

// A run as it stands when its state changes.
struct RunStatus {
    RunState runState = RunState::NoRun;
    RunEnd end = RunEnd::NotEnded;  // set with Ended
    QString series;                    // the series' base path (no extension)
    QString description;               // the series' description
    double interval = 0;               // seconds between values
    int scheduled = 0;                 // values planned
    int values = 0;                    // values recorded so far
    QDateTime start;                   // the run's start; the armed start time while waiting for it
    // While no value is recorded: when the first one falls due (a second after the run's
    // start; after the start condition, the next due event; while waiting for the start
    // time, a second after it at the earliest). Invalid otherwise and while waiting for
    // the start condition.
    QDateTime firstDue;
};

enum class ConditionKind { Start, Stop, Watch };

// A start, stop or monitoring condition that was met, with the thresholds that made it.
struct ConditionHit {
    ConditionKind kind = ConditionKind::Watch;
    bool kanal[2] = {false, false};    // the channels whose threshold was crossed
    bool over[2] = {false, false};     // crossed upward (else downward)
    double threshold[2] = {0, 0};
    bool celsius = true;
    QDateTime time;
};

class Watcher {
public:
    virtual ~Watcher() = default;

    // The instrument link.
    virtual void reading(const Reading& a) = 0;
    // The instrument fell silent (seit: its last record, or invalid when none came) or
    // sends again; each change is told once.
    virtual void instrumentSilent(bool silent, const QDateTime& since) = 0;
    // The port was opened (offen) or its device went away (text: the port's name).
    virtual void portChanged(bool open, const QString& text) = 0;
    // A line came from the instrument that was no record.
    virtual void invalidRecord() = 0;

    // The run.
    virtual void runStateChanged(const RunStatus& state) = 0;
    virtual void valueRecorded(const RecordedValue& w) = 0;
    virtual void conditionMet(const ConditionHit& t) = 0;
};

// The watchers of one program, told in the order they were added.
//
// The list keeps what its watchers were told of the instrument's silence: the run and the
// silence watch outside a run may both find the instrument silent, the watchers hear it
// once; and the first reading after a silence is preceded by "sends again", whoever
// reported the silence and whether or not a run is still going.
class WatcherList final : public Watcher {
public:
    void add(Watcher* b) {
        if (b && std::find(list_.begin(), list_.end(), b) == list_.end()) list_.push_back(b);
    }
    void remove(Watcher* b) {
        list_.erase(std::remove(list_.begin(), list_.end(), b), list_.end());
        reported_.erase(std::remove(reported_.begin(), reported_.end(), b), reported_.end());
    }
    bool empty() const { return list_.empty(); }
    // The watchers were told that the instrument is silent, and no reading came since.
    bool silent() const { return silent_; }

    void reading(const Reading& a) override {
        if (silent_) instrumentSilent(false, QDateTime());
        every([&](Watcher* b) { b->reading(a); });
    }
    void instrumentSilent(bool silent, const QDateTime& since) override {
        if (silent == silent_) return;
        silent_ = silent;
        every([&](Watcher* b) { b->instrumentSilent(silent, since); });
    }
    void portChanged(bool open, const QString& text) override {
        every([&](Watcher* b) { b->portChanged(open, text); });
    }
    void invalidRecord() override { every([&](Watcher* b) { b->invalidRecord(); }); }
    void runStateChanged(const RunStatus& s) override { every([&](Watcher* b) { b->runStateChanged(s); }); }
    void valueRecorded(const RecordedValue& w) override { every([&](Watcher* b) { b->valueRecorded(w); }); }
    void conditionMet(const ConditionHit& t) override {
        every([&](Watcher* b) { b->conditionMet(t); });
    }

private:
    template <typename F>
    void every(const F& f) {
        // A copy: a watcher may leave the list while it is told.
        const std::vector<Watcher*> now = list_;
        for (Watcher* b : now) {
            // The watcher's fault; the engine goes on.
            try {
                f(b);
            } catch (const std::exception& e) {
                watcherThrew(b, e.what());
            } catch (...) {
                watcherThrew(b, nullptr);
            }
        }
    }
    // Logs which watcher threw (its type, and what() of a std::exception), the first time
    // only: a watcher that throws on every reading must not flood the log.
    void watcherThrew(Watcher* b, const char* what);

    std::vector<Watcher*> list_;
    std::vector<Watcher*> reported_;   // watchers whose throw was logged
    bool silent_ = false;
};

// A watcher that hears nothing: derive from it and override what you need.
class WatcherBase : public Watcher {
public:
    void reading(const Reading&) override {}
    void instrumentSilent(bool, const QDateTime&) override {}
    void portChanged(bool, const QString&) override {}
    void invalidRecord() override {}
    void runStateChanged(const RunStatus&) override {}
    void valueRecorded(const RecordedValue&) override {}
    void conditionMet(const ConditionHit&) override {}
};
