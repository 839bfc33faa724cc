#pragma once
// Watches the instrument while no run is going: when no record has come for the watch's
// limit, its watchers hear once that the instrument is silent, since its last record (or
// with no time, when none came since the watch began). The return is told by the watcher
// list with the next reading.
//
// During a run the run watches the silence itself (its status line names it) and during a
// memory download the download's time-outs do; the watch then counts again from the end
// of the run or download. One timer, not restarted per record: when it runs out it looks
// at the time of the last reading and waits out the rest, so a talking instrument costs a
// wake-up per limit, a silent one none after it was reported.

#include "base/core/Beobachter.h"

#include <QDateTime>
#include <QTimer>
#include <cstdint>

struct V;

class Stillwache final : public StillerBeobachter {
public:
    // beobachter: the list this watch is one watcher of, and tells.
    Stillwache(const V& v, Beobachter& beobachter, int grenzeMs);

    // From now on a silence is reported, counted from now.
    void beginnen();

    void ablesung(const Ablesung& a) override;

private:
    void abgelaufen();

    const V& v_;
    Beobachter& beobachter_;
    const int grenzeMs_;
    bool wacht_ = false;
    std::int64_t seitMs_ = 0;          // the last reading (or the watch's start, the end of a run), monotonic
    QDateTime letzteAblesung_;         // its wall time; invalid while none came
    QTimer timer_;
};
