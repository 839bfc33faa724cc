#pragma once
// The clock a run is handed: the wall clock its time stamps come from, the monotonic
// clock of its interval grid and of the silence check, its single-shot timers (MessTimer,
// the silence timer) and the wait of the run loop. The program and tkv-record hand it
// the real one (QtLaufuhr); tests hand it one they advance themselves, so a run of many
// intervals takes no wall time.

#include <QDateTime>
#include <cstdint>
#include <functional>
#include <memory>

// A single-shot timer of a Laufuhr: calls `abgelaufen` once when `ms` have passed on
// its clock.
class Wecker {
public:
    virtual ~Wecker() = default;
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    std::function<void()> abgelaufen;
};

class Laufuhr {
public:
    virtual ~Laufuhr() = default;
    // The wall clock (local time).
    virtual QDateTime jetzt() const = 0;
    // The monotonic clock, in milliseconds; the receive path stamps its records on the
    // same clock.
    virtual std::int64_t uhrMs() const = 0;
    // A new single-shot timer on this clock.
    virtual std::unique_ptr<Wecker> wecker() = 0;
    // Blocks until at least one event (a record, a timer, a click) has been handled.
    virtual void warten() = 0;
};
