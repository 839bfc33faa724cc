#include "platform/QtClock.h"

#include <chrono>

namespace {
// The timer fires once, precisely, and calls `expired` as long as the ClockTimer lives.
void wire(QTimer& timer, QObject& context, ClockTimer& self) {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &context, [&self] {
        if (self.expired) self.expired();
    });
}
}  // namespace

// Not delegating: a delegating constructor would hand over own_ before the object exists.
QtClockTimer::QtClockTimer() : timer_(own_) { wire(timer_, context_, *this); }

QtClockTimer::QtClockTimer(QTimer& timer) : timer_(timer) { wire(timer_, context_, *this); }

QDateTime QtClock::now() const { return QDateTime::currentDateTime(); }

std::int64_t QtClock::monotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<ClockTimer> QtClock::timer() { return std::make_unique<QtClockTimer>(); }

std::unique_ptr<ClockTimer> QtClock::timerFor(QTimer& windowTimer) { return std::make_unique<QtClockTimer>(windowTimer); }
