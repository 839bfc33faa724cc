#include "curve/core/AutoLimits.h"

#include "base/core/NumText.h"

#include <algorithm>
#include <cmath>

std::optional<ProposedLimits> ProposeLimits(const QString& min0, const QString& min1, const QString& max0,
                                            const QString& max1, const QLocale& locale) {
    if (min0.isEmpty() && min1.isEmpty()) return std::nullopt;

    auto read = [&](const QString& t) { return NumText::ValRegional(t, locale); };
    double hi = 70;
    if (!max0.isEmpty() && !max1.isEmpty()) hi = std::max(read(max0), read(max1));
    else if (!max0.isEmpty()) hi = read(max0);
    else if (!max1.isEmpty()) hi = read(max1);
    double lo = 0;
    if (!min0.isEmpty() && !min1.isEmpty()) lo = std::min(read(min0), read(min1));
    else lo = read(min0.isEmpty() ? min1 : min0);

    // The margin and the tenth added in the fine case are single-precision numbers;
    // the results depend on it (20.0 + 0.1f rounds to 20.1, 18.2 - 1.035f to 17).
    const float m = float((hi - lo) * 0.15);
    const double tenths = double(0.1f);
    if (double(m) >= 0.1) {
        hi = NumText::IntFloor(hi + double(m) + 0.5);
        lo = NumText::IntFloor(lo - double(m) + 0.5);
    } else {
        hi = NumText::IntFloor((hi + tenths) * 10 + 0.05) / 10;
        lo = NumText::IntFloor((lo - tenths) * 10 + 0.05) / 10;
    }
    ProposedLimits out;
    out.upper = NumText::Regional(hi, locale);

    // A small span becomes a multiple of 0.2, a larger one even.
    const float s = float(hi - lo);
    if (s <= 1) {
        const float fifth = float(std::floor(s * 5.0f) / 5.0);
        if (fifth != s) lo -= 0.1;
    } else {
        if (double(std::floor(s / 2.0f)) * 2 != double(s)) lo -= 1;
    }
    out.lower = NumText::Regional(lo, locale);
    return out;
}
