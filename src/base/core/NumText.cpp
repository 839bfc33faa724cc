#include "base/core/NumText.h"

#include <charconv>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <limits>
#include <locale.h>

namespace NumText {

namespace {
// The application sets the C library's locale from the environment at start-up; on a
// German system printf and strtod would then write and read "20,5". Number text of the
// files always uses ".", so the conversions below run under the C locale.
class CNumeric {
public:
    CNumeric() : old_(c() ? uselocale(c()) : nullptr) {}
    ~CNumeric() { if (old_) uselocale(old_); }
    CNumeric(const CNumeric&) = delete;
    CNumeric& operator=(const CNumeric&) = delete;
private:
    static locale_t c() {
        static const locale_t loc = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
        return loc;
    }
    locale_t old_;
};
}  // namespace

std::optional<double> ValIfNumber(const QString& text) {
    QByteArray digits;
    digits.reserve(text.size() + 1);
    bool sign_allowed = true, seen_point = false, seen_digit = false;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u' ' || c == u'\t') continue;
        if ((c == u'-' || c == u'+') && sign_allowed) {
            if (c == u'-') digits.append('-');
            sign_allowed = false;
            continue;
        }
        if (c >= u'0' && c <= u'9') {
            digits.append(char(c));
            seen_digit = true;
        } else if (c == u'.' && !seen_point) {
            digits.append('.');
            seen_point = true;
        } else {
            break;
        }
        sign_allowed = false;
    }
    if (!seen_digit) return std::nullopt;
    CNumeric cNumeric;
    return std::strtod(digits.constData(), nullptr);
}

double Val(const QString& text) { return ValIfNumber(text).value_or(0.0); }

double ValPunkt(const QString& text) {
    QString t = text;
    const int comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) t[comma] = QLatin1Char('.');
    return Val(t);
}

double NearestEven(double x) {
    // Below 2^52 adding and taking away 2^52 leaves the whole number the sum was rounded to
    // (to nearest, ties to even); from there on every double is whole already. The call into
    // libm's nearbyint would bring a block of libm into memory for this.
    constexpr double kWhole = 4503599627370496.0;   // 2^52
    const double a = std::fabs(x);
    return a < kWhole ? std::copysign((a + kWhole) - kWhole, x) : x;
}

int32_t RoundEven(double x) {
    if (std::isnan(x)) return 0;
    const double r = NearestEven(x);
    if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

double IntFloor(double x) { return std::floor(x); }

static double to15(double x) {
    CNumeric cNumeric;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    return std::strtod(buf, nullptr);
}

double RoundHalfAway(double x) { return std::round(to15(x)); }

int PlainChars(double x, char* buf) {
    if (x == 0) {
        buf[0] = '0';
        return 1;
    }
    // "%.15g" in the C locale, without the locale switch: a values file or a CSV export
    // writes 20 000 of these.
    const std::to_chars_result r = std::to_chars(buf, buf + kPlainChars, x, std::chars_format::general, 15);
    if (r.ec != std::errc()) return 0;
    int n = int(r.ptr - buf);
    if (std::memchr(buf, 'e', size_t(n))) {
        CNumeric cNumeric;
        // Very large or very small magnitudes: written out without an exponent.
        char tmp[400];
        std::snprintf(tmp, sizeof tmp, "%.15f", x);
        n = int(std::strlen(tmp));
        if (std::memchr(tmp, '.', size_t(n))) {
            while (n > 0 && tmp[n - 1] == '0') --n;
            if (n > 0 && tmp[n - 1] == '.') --n;
        }
        if (n == 0 || (n == 2 && tmp[0] == '-' && tmp[1] == '0')) {
            tmp[0] = '0';
            n = 1;
        }
        n = std::min(n, kPlainChars);
        std::memcpy(buf, tmp, size_t(n));
    }
    return n;
}

QString Plain(double x) {
    char buf[kPlainChars];
    return QString::fromLatin1(buf, PlainChars(x, buf));
}

QString Str(double x) {
    QString s = Plain(x);
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
    if (!s.startsWith(QLatin1Char('-'))) s.prepend(QLatin1Char(' '));
    return s;
}

QString Pattern(double x, int digits) {
    const double r = RoundHalfAway(x);
    const bool negative = r < 0;
    QString body = QString::number(std::fabs(r), 'f', 0);
    while (body.size() < digits) body.prepend(QLatin1Char('0'));
    return negative ? QLatin1Char('-') + body : body;
}

QString Fixed1(double x, const QLocale& locale) {
    double tenths = RoundHalfAway(x * 10.0);
    if (tenths == 0) tenths = 0;  // no "-0.0"
    const bool negative = tenths < 0;
    const double a = std::fabs(tenths);
    const QString whole = QString::number(std::floor(a / 10.0), 'f', 0);
    const int frac = int(std::fmod(a, 10.0));
    QString s = whole + DecimalSeparator(locale) + QChar(u'0' + frac);
    return negative ? QLatin1Char('-') + s : s;
}

QString Whole(double x) { return Pattern(x, 1); }

QString Regional(double x, const QLocale& locale) {
    QString s = Plain(x);
    const QChar sep = DecimalSeparator(locale);
    if (sep != QLatin1Char('.')) s.replace(QLatin1Char('.'), sep);
    return s;
}

QChar DecimalSeparator(const QLocale& locale) {
    const QString dp = locale.decimalPoint();
    return dp.isEmpty() ? QLatin1Char('.') : dp.at(0);
}

double ValRegional(const QString& text, const QLocale& locale) {
    QString t = text;
    const QChar sep = DecimalSeparator(locale);
    if (sep != QLatin1Char('.')) {
        t.remove(locale.groupSeparator());
        t.replace(sep, QLatin1Char('.'));
    }
    return Val(t);
}

}  // namespace NumText
