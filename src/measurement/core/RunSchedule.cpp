#include "measurement/core/RunSchedule.h"

#include "base/core/NumText.h"

#include <cmath>

Cadence cadenceStart(double intervallZeit) {
    Cadence t;
    if (intervallZeit >= 60) {
        t.IntervallMinuten = int32_t(std::floor(intervallZeit / 60.0));
        t.IntervallRestMs = NumText::RoundEven(intervallZeit - 60.0 * t.IntervallMinuten) * 1000;
        t.MinutenZaehler = 1;
    } else {
        t.MinutenZaehler = -1;
        t.shortMs = NumText::RoundEven(intervallZeit * 1000.0);
        // Never shorter than the shortest interval a field accepts: a header keeps whole
        // seconds, so a reopened 0.1 s series reads an interval of 0.
        if (t.shortMs < 100) t.shortMs = 100;
    }
    return t;
}

CadenceStep cadenceEvent(Cadence& t) {
    CadenceStep s;
    if (t.MinutenZaehler != -1) {
        const int32_t n = t.MinutenZaehler;
        t.MinutenZaehler = n - 1;
        if (n != 1) {
            s.nextMs = 60000;
        } else {
            s.due = true;
            if (t.IntervallRestMs != 0) {
                t.MinutenZaehler = t.IntervallMinuten + 1;
                s.nextMs = t.IntervallRestMs;
            } else {
                t.MinutenZaehler = t.IntervallMinuten;
                s.nextMs = 60000;
            }
        }
    } else {
        s.due = true;
        s.nextMs = t.shortMs;
    }
    return s;
}

GridStep gridEvent(Cadence& tick, int64_t& dueMs, int64_t nowMs) {
    GridStep r;
    const CadenceStep s = cadenceEvent(tick);
    r.due = s.due;
    dueMs += s.nextMs;
    for (;;) {
        Cadence probe = tick;
        const CadenceStep p = cadenceEvent(probe);
        if (dueMs + p.nextMs > nowMs) break;
        tick = probe;
        dueMs += p.nextMs;
    }
    r.waitMs = dueMs > nowMs ? dueMs - nowMs : 0;
    return r;
}

int64_t nextDueAtMs(Cadence tick, int64_t dueMs) {
    for (;;) {
        const CadenceStep s = cadenceEvent(tick);
        if (s.due) return dueMs;
        dueMs += s.nextMs;
    }
}

std::vector<DueEvent> dueEvents(double intervallZeit, int count) {
    std::vector<DueEvent> out;
    Cadence t = cadenceStart(intervallZeit);
    int64_t ms = kFirstTickMs;
    for (int i = 0; i < count; ++i) {
        const CadenceStep s = cadenceEvent(t);
        out.push_back({ms, s.due, t.MinutenZaehler});
        ms += s.nextMs;
    }
    return out;
}

std::vector<int64_t> dueTimes(double intervallZeit, int count) {
    std::vector<int64_t> out;
    Cadence t = cadenceStart(intervallZeit);
    int64_t ms = kFirstTickMs;
    while (int(out.size()) < count) {
        const CadenceStep s = cadenceEvent(t);
        if (s.due) out.push_back(ms);
        ms += s.nextMs;
    }
    return out;
}
