#pragma once
// The real clock: the system's wall clock, the steady clock, precise Qt timers on the event
// loop.

#include "platform/Clock.h"

#include <QObject>
#include <QTimer>

// A ClockTimer over a QTimer: its own, or one that belongs to the window (MessTimer, Timer1),
// so that the window's timer is the one that runs.
class QtClockTimer final : public ClockTimer {
public:
    QtClockTimer();
    explicit QtClockTimer(QTimer& timer);
    void start(int ms) override { timer_.start(ms); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer own_;
    QTimer& timer_;
    QObject context_;   // the window's timer forgets this one with it
};

class QtClock final : public Clock {
public:
    QDateTime now() const override;
    std::int64_t monotonicMs() const override;
    std::unique_ptr<ClockTimer> timer() override;
    std::unique_ptr<ClockTimer> timerFor(QTimer& windowTimer) override;
};
