#include "platform/QtClock.h"

#include <chrono>

QtClockTimer::QtClockTimer() : QtClockTimer(own_) {}

QtClockTimer::QtClockTimer(QTimer& timer) : timer_(timer) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &context_, [this] {
        if (expired) expired();
    });
}

QDateTime QtClock::now() const { return QDateTime::currentDateTime(); }

std::int64_t QtClock::monotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<ClockTimer> QtClock::timer() { return std::make_unique<QtClockTimer>(); }
