#pragma once
// The real clock of a run: the system's wall clock, the steady clock the receive path
// stamps its records with, precise Qt timers, and the wait on the event loop.

#include "measurement/core/Laufuhr.h"

#include <QTimer>

// A Wecker over a QTimer: its own, or one that belongs to the window (MessTimer), so that
// the window's timer is the one that runs.
class QtWecker final : public Wecker {
public:
    QtWecker();
    explicit QtWecker(QTimer& timer);
    void start(int ms) override { timer_.start(ms); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer eigener_;
    QTimer& timer_;
    QObject kontext_;   // the window's timer forgets this Wecker with it
};

class QtLaufuhr final : public Laufuhr {
public:
    QDateTime jetzt() const override;
    std::int64_t uhrMs() const override;
    std::unique_ptr<Wecker> wecker() override;
    void warten() override;
};
