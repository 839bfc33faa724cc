#include "measurement/core/RunStatistics.h"

#include "base/core/NumText.h"
#include "base/core/V.h"

#include <cmath>

namespace RunStatistics {

void ResetStatistik(V& v) {
    for (int ch = 0; ch < 2; ++ch) {
        v.MinWert[ch] = TEMP_MAX;
        v.MaxWert[ch] = TEMP_MIN;
        v.SummeWerte[ch] = 0;
    }
}

void UpdateStatistik(V& v, int ch, double x) {
    if (ch < 0 || ch > 2) return;
    if (v.MinWert[ch] > x) v.MinWert[ch] = x;
    if (v.MaxWert[ch] < x) v.MaxWert[ch] = x;
    v.SummeWerte[ch] += x;
    if (v.MessZaehler > 1) v.MittelWert[ch] = v.SummeWerte[ch] / v.MessZaehler;
}

QString FormatZeit(int32_t t, double zeitSchritt) {
    // Whole hours and the rest, counted downwards so that a negative time is a time of
    // the previous day (integer division: the same as floor, without a call into libm).
    int64_t h = int64_t(t) / 3600;
    if (int64_t(t) % 3600 < 0) --h;
    const int64_t r = int64_t(t) - 3600 * h;
    h %= 24;
    if (h < 0) h += 24;
    const int64_t m = r / 60;
    QString label = NumText::Pattern(double(h), 2) + QLatin1Char(':') + NumText::Pattern(double(m), 2);
    if (zeitSchritt < 60) label += QLatin1Char(':') + NumText::Pattern(double(r - 60 * m), 2);
    return label;
}

}  // namespace RunStatistics
