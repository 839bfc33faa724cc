#include "curve/core/CursorPaar.h"

#include "base/core/NumText.h"
#include "base/core/V.h"

#include <QLocale>
#include <cmath>

QString Zeitspanne(double sekunden) {
    const QString vorzeichen = sekunden < 0 ? QStringLiteral("-") : QString();
    const double s = std::fabs(sekunden);
    const double zehntel = std::round(s * 10);
    const long long ganz = (long long)(zehntel / 10);
    QString text = vorzeichen + QString::number(ganz / 3600) + QLatin1Char(':') +
                   NumText::Pattern(double((ganz / 60) % 60), 2) + QLatin1Char(':') + NumText::Pattern(double(ganz % 60), 2);
    const int rest = int(zehntel - double(ganz) * 10);
    if (rest != 0) text += QLocale().decimalPoint() + QString::number(rest);
    return text;
}

CursorPaar CursorPaarDifferenz(const V& v, int a, int b) {
    CursorPaar p;
    const double sekunden = double(b - a) * v.ZeitSchritt;
    p.dt = Zeitspanne(sekunden);
    const QString grad = v.Celsius ? QStringLiteral(" K") : QStringLiteral(" °F");
    QStringList dT, rate;
    for (int kanal = 0; kanal < 2; ++kanal) {
        const auto& werte = v.Werte[size_t(kanal)];
        const bool beide = a >= 0 && b >= 0 && a < int(werte.size()) && b < int(werte.size()) &&
                           werte[size_t(a)] != KEIN_WERT && werte[size_t(b)] != KEIN_WERT;
        if (!beide) {
            dT << QStringLiteral("-");
            rate << QStringLiteral("-");
            continue;
        }
        const double d = werte[size_t(b)] - werte[size_t(a)];
        dT << NumText::Fixed1(d);
        if (sekunden == 0) {
            rate << QStringLiteral("-");
            continue;
        }
        double proMinute = std::round(d / (sekunden / 60.0) * 100) / 100;
        if (proMinute == 0) proMinute = 0;   // no "-0,00"
        rate << QLocale().toString(proMinute, 'f', 2);
    }
    p.dT = dT.join(QStringLiteral(" / ")) + grad;
    p.rate = rate.join(QStringLiteral(" / ")) + grad + QStringLiteral("/min");
    return p;
}
