#include "measurement/core/MessSchedule.h"

#include "base/core/NumText.h"

#include <cmath>

MessTakt messTaktStart(double intervallZeit) {
    MessTakt t;
    if (intervallZeit >= 60) {
        t.IntervallMinuten = int32_t(std::floor(intervallZeit / 60.0));
        t.IntervallRestMs = NumText::RoundEven(intervallZeit - 60.0 * t.IntervallMinuten) * 1000;
        t.MinutenZaehler = 1;
    } else {
        t.MinutenZaehler = -1;
        t.kurzMs = NumText::RoundEven(intervallZeit * 1000.0);
        // Never shorter than the shortest interval a field accepts: a header keeps whole
        // seconds, so a reopened 0.1 s series reads an interval of 0.
        if (t.kurzMs < 100) t.kurzMs = 100;
    }
    return t;
}

MessTaktSchritt messTaktEreignis(MessTakt& t) {
    MessTaktSchritt s;
    if (t.MinutenZaehler != -1) {
        const int32_t n = t.MinutenZaehler;
        t.MinutenZaehler = n - 1;
        if (n != 1) {
            s.naechsterMs = 60000;
        } else {
            s.faellig = true;
            if (t.IntervallRestMs != 0) {
                t.MinutenZaehler = t.IntervallMinuten + 1;
                s.naechsterMs = t.IntervallRestMs;
            } else {
                t.MinutenZaehler = t.IntervallMinuten;
                s.naechsterMs = 60000;
            }
        }
    } else {
        s.faellig = true;
        s.naechsterMs = t.kurzMs;
    }
    return s;
}

MessRasterSchritt messRasterEreignis(MessTakt& takt, int64_t& terminMs, int64_t jetztMs) {
    MessRasterSchritt r;
    const MessTaktSchritt s = messTaktEreignis(takt);
    r.faellig = s.faellig;
    terminMs += s.naechsterMs;
    for (;;) {
        MessTakt probe = takt;
        const MessTaktSchritt p = messTaktEreignis(probe);
        if (terminMs + p.naechsterMs > jetztMs) break;
        takt = probe;
        terminMs += p.naechsterMs;
    }
    r.warteMs = terminMs > jetztMs ? terminMs - jetztMs : 0;
    return r;
}

int64_t naechsterFaelligerMs(MessTakt takt, int64_t terminMs) {
    for (;;) {
        const MessTaktSchritt s = messTaktEreignis(takt);
        if (s.faellig) return terminMs;
        terminMs += s.naechsterMs;
    }
}

std::vector<MessTermin> messTermine(double intervallZeit, int anzahl) {
    std::vector<MessTermin> out;
    MessTakt t = messTaktStart(intervallZeit);
    int64_t ms = kErsterTaktMs;
    for (int i = 0; i < anzahl; ++i) {
        const MessTaktSchritt s = messTaktEreignis(t);
        out.push_back({ms, s.faellig, t.MinutenZaehler});
        ms += s.naechsterMs;
    }
    return out;
}

std::vector<int64_t> faelligeZeiten(double intervallZeit, int anzahl) {
    std::vector<int64_t> out;
    MessTakt t = messTaktStart(intervallZeit);
    int64_t ms = kErsterTaktMs;
    while (int(out.size()) < anzahl) {
        const MessTaktSchritt s = messTaktEreignis(t);
        if (s.faellig) out.push_back(ms);
        ms += s.naechsterMs;
    }
    return out;
}
