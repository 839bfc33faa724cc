#pragma once
// The clock everything that waits is handed: the wall clock (local time) of time stamps and
// texts, a monotonic clock in milliseconds for intervals and silences, and single-shot
// timers on that clock. The program and tkv-record hand the real one (QtClock); tests hand
// one they advance themselves, so a run of many intervals, a silence or a time-out takes no
// wall time and every time stamp is exact.

#include <QDateTime>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

// A single-shot timer of a Clock: calls `expired` once when `ms` have passed on its clock.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    std::function<void()> expired;
};

class Clock {
public:
    virtual ~Clock() = default;
    // The wall clock (local time).
    virtual QDateTime now() const = 0;
    // The monotonic clock, in milliseconds.
    virtual std::int64_t monotonicMs() const = 0;
    // A new single-shot timer on this clock.
    virtual std::unique_ptr<ClockTimer> timer() = 0;
    // A timer on this clock for one the window owns (MessTimer, Timer1, Timer2, tmMinute):
    // the real clock runs the window's own QTimer, so the window shows it running; another
    // clock runs a timer of its own and leaves the window's alone.
    virtual std::unique_ptr<ClockTimer> timerFor(QTimer& windowTimer) {
        (void)windowTimer;
        return timer();
    }
};
