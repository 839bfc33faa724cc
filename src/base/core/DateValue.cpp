#include "base/core/DateValue.h"

#include <cmath>

namespace DateValue {

static const QDate kEpoch(1899, 12, 30);

double DateSerial(int year, int month, int day) {
    // Normalise month into the year first, then let the day run on from the 1st.
    int y = year + (month - 1) / 12;
    int m = (month - 1) % 12;
    if (m < 0) { m += 12; y -= 1; }
    const QDate first(y, m + 1, 1);
    return double(kEpoch.daysTo(first) + (day - 1));
}

double TimeSerial(int hour, int minute, int second) {
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

double FromDateTime(const QDateTime& dt) {
    const QTime t = dt.time();
    return double(kEpoch.daysTo(dt.date())) + TimeSerial(t.hour(), t.minute(), t.second());
}

static void split(double value, QDate& date, int& secs) {
    double days = std::floor(value);
    double frac = value - days;
    secs = int(std::lround(frac * 86400.0));
    if (secs >= 86400) { secs -= 86400; days += 1; }
    date = kEpoch.addDays(qint64(days));
}

QDateTime ToDateTime(double value) {
    QDate d; int s;
    split(value, d, s);
    return QDateTime(d, QTime(0, 0).addSecs(s));
}

double Now() { return FromDateTime(QDateTime::currentDateTime()); }

int Year(double v) { QDate d; int s; split(v, d, s); return d.year(); }
int Month(double v) { QDate d; int s; split(v, d, s); return d.month(); }
int Day(double v) { QDate d; int s; split(v, d, s); return d.day(); }
int Hour(double v) { QDate d; int s; split(v, d, s); return s / 3600; }
int Minute(double v) { QDate d; int s; split(v, d, s); return (s / 60) % 60; }
int Second(double v) { QDate d; int s; split(v, d, s); return s % 60; }

}  // namespace DateValue
