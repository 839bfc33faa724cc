#include "curve/core/CursorPair.h"

#include "base/core/NumText.h"
#include "base/core/V.h"

#include <QLocale>
#include <cmath>

QString TimeSpan(double seconds) {
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    const double s = std::fabs(seconds);
    const double tenths = std::round(s * 10);
    const long long whole = (long long)(tenths / 10);
    QString text = sign + QString::number(whole / 3600) + QLatin1Char(':') +
                   NumText::Pattern(double((whole / 60) % 60), 2) + QLatin1Char(':') + NumText::Pattern(double(whole % 60), 2);
    const int rest = int(tenths - double(whole) * 10);
    if (rest != 0) text += QLocale().decimalPoint() + QString::number(rest);
    return text;
}

CursorPair CursorPairDifference(const V& v, int a, int b) {
    CursorPair p;
    const double seconds = double(b - a) * v.ZeitSchritt;
    p.dt = TimeSpan(seconds);
    const QString degrees = v.Celsius ? QStringLiteral(" K") : QStringLiteral(" °F");
    QStringList dT, rate;
    for (int kanal = 0; kanal < 2; ++kanal) {
        const auto& values = v.Werte[size_t(kanal)];
        const bool both = a >= 0 && b >= 0 && a < int(values.size()) && b < int(values.size()) &&
                           values[size_t(a)] != KEIN_WERT && values[size_t(b)] != KEIN_WERT;
        if (!both) {
            dT << QStringLiteral("-");
            rate << QStringLiteral("-");
            continue;
        }
        const double d = values[size_t(b)] - values[size_t(a)];
        dT << NumText::Fixed1(d);
        if (seconds == 0) {
            rate << QStringLiteral("-");
            continue;
        }
        double perMinute = std::round(d / (seconds / 60.0) * 100) / 100;
        if (perMinute == 0) perMinute = 0;   // no "-0,00"
        rate << QLocale().toString(perMinute, 'f', 2);
    }
    p.dT = dT.join(QStringLiteral(" / ")) + degrees;
    p.rate = rate.join(QStringLiteral(" / ")) + degrees + QStringLiteral("/min");
    return p;
}
