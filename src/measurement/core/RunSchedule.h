#pragma once
// The measuring interval as MessTimer keeps it: the first event one second after the
// start; intervals below 60 s then give an event every interval; longer intervals count
// down whole minutes and fire once more after the rest (rounded to whole seconds).
// Pure arithmetic, so the run engine can place every event on a fixed grid measured
// from the start of the run (no drift however many intervals pass).

#include <cstdint>
#include <vector>

struct Cadence {
    int32_t MinutenZaehler = -1;   // countdown of timer events; -1 = interval below 60 s
    int32_t IntervallMinuten = 0;  // whole minutes of an interval of 60 s or more
    int32_t IntervallRestMs = 0;   // the rest after the whole minutes, whole seconds in ms
    int64_t shortMs = 0;           // interval in ms when it is below 60 s
};

// The first timer event comes this long after the start of the run.
constexpr int64_t kFirstTickMs = 1000;

// StartMessTimer: the countdown state for an interval in seconds.
Cadence cadenceStart(double intervallZeit);

struct CadenceStep {
    bool due = false;       // a value falls due at this event
    int64_t nextMs = 0;      // delay from this event to the next one
};

// One MessTimer event: advances the countdown and tells whether a value is due.
CadenceStep cadenceEvent(Cadence& tick);

struct GridStep {
    bool due = false;       // a value falls due at this event
    int64_t waitMs = 0;     // how long to wait from now for the next event
};

// One MessTimer event handled `nowMs` after the start of the run (on a monotonic clock),
// for the event that was planned at `dueMs`. Every event sits on the grid start + sum
// of the steps, so late wake-ups do not add up; grid points already overdue by more than
// their step (the event loop was blocked) are skipped rather than fired in a burst with
// the same old reading. Advances `tick` and `dueMs` to the next event.
GridStep gridEvent(Cadence& tick, int64_t& dueMs, int64_t nowMs);

// The time of the first due event from the event planned at `dueMs` on, `tick` being
// the countdown before that event (as gridEvent leaves both for the next event).
int64_t nextDueAtMs(Cadence tick, int64_t dueMs);

struct DueEvent {
    int64_t ms = 0;        // time of the timer event after the start of the run
    bool due = false;
    int32_t minutenZaehler = 0; // countdown after the event
};

// The first `count` timer events of a run (due or not), in order.
std::vector<DueEvent> dueEvents(double intervallZeit, int count);
// Only the times of the first `count` due events.
std::vector<int64_t> dueTimes(double intervallZeit, int count);
