#pragma once
// The one watch over the instrument's silence, for idle time and runs alike. When no
// reading has come for the watch's limit, the watchers hear once that the instrument is
// silent, since its last reading (or with no time, when none came since the watch began);
// the watcher list tells the return itself with the next reading.
//
// During a run the watch counts from the run's start with the run's limit and also tells
// the run each change (its status line names the silence). During a memory download it
// says nothing: the download's time-out ends the transfer; the watch counts again from the
// download's end. One timer on the handed clock, not restarted per reading: when it runs
// out it looks at the time of the last reading and waits out the rest, so a talking
// instrument costs a wake-up per limit, a silent one none after it was reported.

#include "base/core/Watcher.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <cstdint>
#include <memory>

struct V;

// Whoever a run's silence is told to besides the watchers: the run itself.
class SilenceListener {
public:
    virtual ~SilenceListener() = default;
    // silent: no reading since `since` (the last reading, or the run's start when none came
    // before it); otherwise the instrument sends again.
    virtual void silenceChanged(bool silent, const QDateTime& since) = 0;
};

class SilenceWatch final : public WatcherBase {
public:
    // list: the watcher list this watch is one watcher of, and tells; limitMs: the limit
    // outside a run.
    SilenceWatch(Clock& clock, const V& v, Watcher& list, int limitMs);

    // From now on a silence outside a run is reported, counted from now.
    void startWatching();
    // A run begins: counted from now with the run's limit; the run hears each change.
    void runBegins(SilenceListener& run, int limitMs);
    // The run has ended: the limit outside a run again, counted from now.
    void runEnds();
    // A memory download has ended: counted from now.
    void downloadEnds();

    // The watchers were told of a silence that still lasts.
    bool silent() const { return reported_; }

    void reading(const Reading& a) override;

private:
    void expired();

    Clock& clock_;
    const V& v_;
    Watcher& list_;
    const int idleLimitMs_;
    int limitMs_;
    bool watching_ = false;             // outside runs too (beginnen was called)
    bool reported_ = false;
    std::int64_t sinceMs_ = 0;          // the last reading, or where the count began
    std::int64_t lastReadingMs_ = -1;   // -1: none since the watch began
    SilenceListener* run_ = nullptr;
    std::unique_ptr<ClockTimer> timer_;
};
