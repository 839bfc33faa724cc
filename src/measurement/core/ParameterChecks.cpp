#include "measurement/core/ParameterChecks.h"

#include "base/core/DateValue.h"
#include "base/core/Messages.h"
#include "base/core/NumText.h"
#include "base/core/V.h"
#include "measurement/core/KeyFilter.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {
// Message numbers of the checks.
constexpr int MsgLimitsSwapped = 3;
constexpr int MsgInterval = 7;
constexpr int MsgMaxTemperature = 8;
constexpr int MsgMinTemperature = 9;
constexpr int MsgStartDatum = 15;
constexpr int MsgStartZeit = 16;

// A whole number in the given range nearest to x (halves to even), or false when x is
// outside it: such a text leaves its variable as it is.
template <typename T>
bool integer(double x, T& out) {
    if (!std::isfinite(x)) return false;
    const double r = NumText::NearestEven(x);
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max())) return false;
    out = T(r);
    return true;
}
}  // namespace

double ParameterChecks::wert(Field f) const { return NumText::Val(fields_.text(f)); }

// The limit and threshold fields may hold the regional separator, which the program
// writes into them itself; reading them with the comma rule takes both.
double ParameterChecks::valuePoint(Field f) const { return NumText::ValPunkt(fields_.text(f)); }

void ParameterChecks::error(int message, Field f) {
    msg_.ShowError(message);
    fields_.setFocus(f, true);
}

bool ParameterChecks::CheckIntervallZeit() {
    const double w = wert(Field::IntervallZeit);
    const bool tooSmall = w < IntervalMin;
    if (tooSmall) {
        msg_.ShowError(MsgInterval);
        fields_.setText(Field::IntervallZeit, QStringLiteral("1"));
    } else if (w > IntervalMax) {
        // Typing cannot get past 32000 (the key release corrects it), pasting can.
        fields_.setText(Field::IntervallZeit, QStringLiteral("32000"));
    }
    v_.IntervallZeit = wert(Field::IntervallZeit);
    return tooSmall;
}

void ParameterChecks::CheckUntereGrenze() {
    const double top = valuePoint(Field::ObereGrenze);
    if (valuePoint(Field::UntereGrenze) > top) {
        msg_.ShowError(MsgLimitsSwapped);
        fields_.setText(Field::UntereGrenze, NumText::Regional(top - 1));
    }
    v_.UntereGrenze = valuePoint(Field::UntereGrenze);
    if (v_.UntereGrenze < TEMP_MIN) {
        msg_.ShowError(MsgMinTemperature);
        v_.UntereGrenze = TEMP_MIN;
        fields_.setText(Field::UntereGrenze, QStringLiteral("-200"));
    }
}

void ParameterChecks::CheckObereGrenze() {
    const double bottom = valuePoint(Field::UntereGrenze);
    if (bottom > valuePoint(Field::ObereGrenze)) {
        msg_.ShowError(MsgLimitsSwapped);
        fields_.setText(Field::ObereGrenze, NumText::Regional(bottom + 1));
    }
    v_.ObereGrenze = valuePoint(Field::ObereGrenze);
    if (v_.ObereGrenze > TEMP_MAX) {
        msg_.ShowError(MsgMaxTemperature);
        v_.ObereGrenze = TEMP_MAX;
        fields_.setText(Field::ObereGrenze, QStringLiteral("1150"));
    }
}

void ParameterChecks::CheckSchwelle(int entry) {
    if (entry < 0 || entry > 5) return;
    const double w = valuePoint(ThresholdField(entry));
    v_.Schwelle[entry] = w > TEMP_MAX ? TEMP_MAX : (w < TEMP_MIN ? TEMP_MIN : w);
    fields_.setText(ThresholdField(entry), NumText::Regional(v_.Schwelle[entry]));
}

bool ParameterChecks::CheckStartDatum() {
    const double day = wert(Field::Day), month = wert(Field::Month), year = wert(Field::Year);
    if (day < 1 || day > 31) { error(MsgStartDatum, Field::Day); return true; }
    if (month < 1 || month > 12) { error(MsgStartDatum, Field::Month); return true; }
    if (year < YearMin || year > YearMax) { error(MsgStartDatum, Field::Year); return true; }
    v_.StartDatum = DateValue::DateSerial(NumText::RoundEven(year), NumText::RoundEven(month), NumText::RoundEven(day));
    v_.StartDatumZeit = v_.StartZeit + v_.StartDatum;
    return false;
}

bool ParameterChecks::CheckStartZeit() {
    const double std = wert(Field::Std), min = wert(Field::Min);
    if (std < 0 || std > 23) { error(MsgStartZeit, Field::Std); return true; }
    if (min < 0 || min > 59) { error(MsgStartZeit, Field::Min); return true; }
    v_.StartZeit = DateValue::TimeSerial(NumText::RoundEven(std), NumText::RoundEven(min), 0);
    v_.StartDatumZeit = v_.StartDatum + v_.StartZeit;
    return false;
}

void ParameterChecks::CheckAnzMesswerte() {
    const double w = wert(Field::AnzMesswerte);
    if (w < 1) fields_.setText(Field::AnzMesswerte, QStringLiteral("1"));
    // Typing cannot get past 10000 (the key release corrects it), pasting can.
    else if (w > AnzMesswerteMax) fields_.setText(Field::AnzMesswerte, QStringLiteral("10000"));
    v_.AnzMesswerte = NumText::RoundEven(wert(Field::AnzMesswerte));
}

void ParameterChecks::CheckTimeOut() {
    const double w = wert(Field::TimeOut);
    if (w < 0) fields_.setText(Field::TimeOut, QStringLiteral("1"));
    if (w > TimeOutMax) fields_.setText(Field::TimeOut, QStringLiteral("65000"));
    v_.TimeOut = NumText::RoundEven(wert(Field::TimeOut));
}

void ParameterChecks::SetStartJetzt() {
    const double today = now ? now() : DateValue::Now();
    fields_.setText(Field::Day, NumText::Pattern(DateValue::Day(today), 2));
    fields_.setText(Field::Month, NumText::Pattern(DateValue::Month(today), 2));
    fields_.setText(Field::Std, NumText::Pattern(DateValue::Hour(today), 2));
    fields_.setText(Field::Min, NumText::Pattern(DateValue::Minute(today), 2));
    fields_.setText(Field::Year, NumText::Pattern(DateValue::Year(today), 4));
    CheckStartDatum();
    CheckStartZeit();
}

void ParameterChecks::ReadParameter() {
    v_.ObereGrenze = valuePoint(Field::ObereGrenze);
    v_.UntereGrenze = valuePoint(Field::UntereGrenze);
    v_.IntervallZeit = wert(Field::IntervallZeit);
    int16_t count = 0;
    if (integer(wert(Field::AnzMesswerte), count)) v_.AnzMesswerte = count;
    int32_t second = 0;
    if (integer(3600.0 * wert(Field::Std) + 60.0 * wert(Field::Min), second)) v_.StartSekunde = second;
}

int ParameterChecks::FilterKey(Field f, int key) {
    switch (f) {
    case Field::IntervallZeit:
        return FilterInterval(key);
    case Field::ObereGrenze:
    case Field::UntereGrenze:
        return FilterZahl(key);
    default:
        return IsThreshold(f) ? FilterZahl(key) : FilterZiffer(key);
    }
}

bool ParameterChecks::Enter(Field f) {
    if (IsThreshold(f)) {
        CheckSchwelle(ThresholdIndex(f));
        return true;
    }
    switch (f) {
    case Field::IntervallZeit: CheckIntervallZeit(); return true;
    case Field::AnzMesswerte: return false;
    case Field::TimeOut: CheckTimeOut(); return true;
    case Field::ObereGrenze: CheckObereGrenze(); return true;
    case Field::UntereGrenze: CheckUntereGrenze(); return true;
    case Field::Day: if (!CheckStartDatum()) fields_.setFocus(Field::Month, false); return true;
    case Field::Month: if (!CheckStartDatum()) fields_.setFocus(Field::Year, false); return true;
    case Field::Year: if (!CheckStartDatum()) fields_.setFocus(Field::Std, false); return true;
    case Field::Std: if (!CheckStartZeit()) fields_.setFocus(Field::Min, false); return true;
    case Field::Min: if (!CheckStartZeit()) fields_.setFocus(Field::Day, false); return true;
    default: return false;
    }
}

void ParameterChecks::KeyReleased(Field f) {
    if (f == Field::IntervallZeit) {
        if (wert(f) > IntervalMax) fields_.setText(f, QStringLiteral("32000"));
    } else if (f == Field::AnzMesswerte) {
        if (wert(f) > AnzMesswerteMax) fields_.setText(f, QStringLiteral("10000"));
        v_.AnzMesswerte = NumText::RoundEven(wert(f));
    }
}

void ParameterChecks::FocusLost(Field f) {
    if (IsThreshold(f)) {
        CheckSchwelle(ThresholdIndex(f));
        return;
    }
    switch (f) {
    case Field::IntervallZeit: CheckIntervallZeit(); break;
    case Field::AnzMesswerte: CheckAnzMesswerte(); break;
    case Field::TimeOut: CheckTimeOut(); break;
    case Field::ObereGrenze: CheckObereGrenze(); break;
    case Field::UntereGrenze: CheckUntereGrenze(); break;
    case Field::Day:
    case Field::Month:
    case Field::Year: CheckStartDatum(); break;
    case Field::Std:
    case Field::Min: CheckStartZeit(); break;
    default: break;
    }
}
