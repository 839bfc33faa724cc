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
constexpr int MsgGrenzenVertauscht = 3;
constexpr int MsgIntervall = 7;
constexpr int MsgMaxTemperatur = 8;
constexpr int MsgMinTemperatur = 9;
constexpr int MsgStartDatum = 15;
constexpr int MsgStartZeit = 16;

// A whole number in the given range nearest to x (halves to even), or false when x is
// outside it: such a text leaves its variable as it is.
template <typename T>
bool ganzzahl(double x, T& out) {
    if (!std::isfinite(x)) return false;
    const double r = std::nearbyint(x);
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max())) return false;
    out = T(r);
    return true;
}
}  // namespace

double ParameterChecks::wert(Feld f) const { return NumText::Val(felder_.text(f)); }

// The limit and threshold fields may hold the regional separator, which the program
// writes into them itself; reading them with the comma rule takes both.
double ParameterChecks::wertPunkt(Feld f) const { return NumText::ValPunkt(felder_.text(f)); }

void ParameterChecks::fehler(int meldung, Feld f) {
    msg_.ShowError(meldung);
    felder_.setFocus(f, true);
}

bool ParameterChecks::CheckIntervallZeit() {
    const double w = wert(Feld::IntervallZeit);
    const bool zuKlein = w < IntervallMin;
    if (zuKlein) {
        msg_.ShowError(MsgIntervall);
        felder_.setText(Feld::IntervallZeit, QStringLiteral("1"));
    } else if (w > IntervallMax) {
        // Typing cannot get past 32000 (the key release corrects it), pasting can.
        felder_.setText(Feld::IntervallZeit, QStringLiteral("32000"));
    }
    v_.IntervallZeit = wert(Feld::IntervallZeit);
    return zuKlein;
}

void ParameterChecks::CheckUntereGrenze() {
    const double oben = wertPunkt(Feld::ObereGrenze);
    if (wertPunkt(Feld::UntereGrenze) > oben) {
        msg_.ShowError(MsgGrenzenVertauscht);
        felder_.setText(Feld::UntereGrenze, NumText::Regional(oben - 1));
    }
    v_.UntereGrenze = wertPunkt(Feld::UntereGrenze);
    if (v_.UntereGrenze < TEMP_MIN) {
        msg_.ShowError(MsgMinTemperatur);
        v_.UntereGrenze = TEMP_MIN;
        felder_.setText(Feld::UntereGrenze, QStringLiteral("-200"));
    }
}

void ParameterChecks::CheckObereGrenze() {
    const double unten = wertPunkt(Feld::UntereGrenze);
    if (unten > wertPunkt(Feld::ObereGrenze)) {
        msg_.ShowError(MsgGrenzenVertauscht);
        felder_.setText(Feld::ObereGrenze, NumText::Regional(unten + 1));
    }
    v_.ObereGrenze = wertPunkt(Feld::ObereGrenze);
    if (v_.ObereGrenze > TEMP_MAX) {
        msg_.ShowError(MsgMaxTemperatur);
        v_.ObereGrenze = TEMP_MAX;
        felder_.setText(Feld::ObereGrenze, QStringLiteral("1150"));
    }
}

void ParameterChecks::CheckSchwelle(int entry) {
    if (entry < 0 || entry > 5) return;
    const double w = wertPunkt(SchwellenFeld(entry));
    v_.Schwelle[entry] = w > TEMP_MAX ? TEMP_MAX : (w < TEMP_MIN ? TEMP_MIN : w);
    felder_.setText(SchwellenFeld(entry), NumText::Regional(v_.Schwelle[entry]));
}

bool ParameterChecks::CheckStartDatum() {
    const double tag = wert(Feld::Tag), monat = wert(Feld::Monat), jahr = wert(Feld::Jahr);
    if (tag < 1 || tag > 31) { fehler(MsgStartDatum, Feld::Tag); return true; }
    if (monat < 1 || monat > 12) { fehler(MsgStartDatum, Feld::Monat); return true; }
    if (jahr < JahrMin || jahr > JahrMax) { fehler(MsgStartDatum, Feld::Jahr); return true; }
    v_.StartDatum = DateValue::DateSerial(NumText::RoundEven(jahr), NumText::RoundEven(monat), NumText::RoundEven(tag));
    v_.StartDatumZeit = v_.StartZeit + v_.StartDatum;
    return false;
}

bool ParameterChecks::CheckStartZeit() {
    const double std = wert(Feld::Std), min = wert(Feld::Min);
    if (std < 0 || std > 23) { fehler(MsgStartZeit, Feld::Std); return true; }
    if (min < 0 || min > 59) { fehler(MsgStartZeit, Feld::Min); return true; }
    v_.StartZeit = DateValue::TimeSerial(NumText::RoundEven(std), NumText::RoundEven(min), 0);
    v_.StartDatumZeit = v_.StartDatum + v_.StartZeit;
    return false;
}

void ParameterChecks::CheckAnzMesswerte() {
    const double w = wert(Feld::AnzMesswerte);
    if (w < 1) felder_.setText(Feld::AnzMesswerte, QStringLiteral("1"));
    // Typing cannot get past 10000 (the key release corrects it), pasting can.
    else if (w > AnzMesswerteMax) felder_.setText(Feld::AnzMesswerte, QStringLiteral("10000"));
    v_.AnzMesswerte = NumText::RoundEven(wert(Feld::AnzMesswerte));
}

void ParameterChecks::CheckTimeOut() {
    const double w = wert(Feld::TimeOut);
    if (w < 0) felder_.setText(Feld::TimeOut, QStringLiteral("1"));
    if (w > TimeOutMax) felder_.setText(Feld::TimeOut, QStringLiteral("65000"));
    v_.TimeOut = NumText::RoundEven(wert(Feld::TimeOut));
}

void ParameterChecks::SetStartJetzt() {
    const double jetzt = now ? now() : DateValue::Now();
    felder_.setText(Feld::Tag, NumText::Pattern(DateValue::Day(jetzt), 2));
    felder_.setText(Feld::Monat, NumText::Pattern(DateValue::Month(jetzt), 2));
    felder_.setText(Feld::Std, NumText::Pattern(DateValue::Hour(jetzt), 2));
    felder_.setText(Feld::Min, NumText::Pattern(DateValue::Minute(jetzt), 2));
    felder_.setText(Feld::Jahr, NumText::Pattern(DateValue::Year(jetzt), 4));
    CheckStartDatum();
    CheckStartZeit();
}

void ParameterChecks::ReadParameter() {
    v_.ObereGrenze = wertPunkt(Feld::ObereGrenze);
    v_.UntereGrenze = wertPunkt(Feld::UntereGrenze);
    v_.IntervallZeit = wert(Feld::IntervallZeit);
    int16_t anz = 0;
    if (ganzzahl(wert(Feld::AnzMesswerte), anz)) v_.AnzMesswerte = anz;
    int32_t sekunde = 0;
    if (ganzzahl(3600.0 * wert(Feld::Std) + 60.0 * wert(Feld::Min), sekunde)) v_.StartSekunde = sekunde;
}

int ParameterChecks::FilterKey(Feld f, int key) {
    switch (f) {
    case Feld::IntervallZeit:
        return FilterIntervall(key);
    case Feld::ObereGrenze:
    case Feld::UntereGrenze:
        return FilterZahl(key);
    default:
        return IstSchwelle(f) ? FilterZahl(key) : FilterZiffer(key);
    }
}

bool ParameterChecks::Enter(Feld f) {
    if (IstSchwelle(f)) {
        CheckSchwelle(SchwellenIndex(f));
        return true;
    }
    switch (f) {
    case Feld::IntervallZeit: CheckIntervallZeit(); return true;
    case Feld::AnzMesswerte: return false;
    case Feld::TimeOut: CheckTimeOut(); return true;
    case Feld::ObereGrenze: CheckObereGrenze(); return true;
    case Feld::UntereGrenze: CheckUntereGrenze(); return true;
    case Feld::Tag: if (!CheckStartDatum()) felder_.setFocus(Feld::Monat, false); return true;
    case Feld::Monat: if (!CheckStartDatum()) felder_.setFocus(Feld::Jahr, false); return true;
    case Feld::Jahr: if (!CheckStartDatum()) felder_.setFocus(Feld::Std, false); return true;
    case Feld::Std: if (!CheckStartZeit()) felder_.setFocus(Feld::Min, false); return true;
    case Feld::Min: if (!CheckStartZeit()) felder_.setFocus(Feld::Tag, false); return true;
    default: return false;
    }
}

void ParameterChecks::KeyReleased(Feld f) {
    if (f == Feld::IntervallZeit) {
        if (wert(f) > IntervallMax) felder_.setText(f, QStringLiteral("32000"));
    } else if (f == Feld::AnzMesswerte) {
        if (wert(f) > AnzMesswerteMax) felder_.setText(f, QStringLiteral("10000"));
        v_.AnzMesswerte = NumText::RoundEven(wert(f));
    }
}

void ParameterChecks::FocusLost(Feld f) {
    if (IstSchwelle(f)) {
        CheckSchwelle(SchwellenIndex(f));
        return;
    }
    switch (f) {
    case Feld::IntervallZeit: CheckIntervallZeit(); break;
    case Feld::AnzMesswerte: CheckAnzMesswerte(); break;
    case Feld::TimeOut: CheckTimeOut(); break;
    case Feld::ObereGrenze: CheckObereGrenze(); break;
    case Feld::UntereGrenze: CheckUntereGrenze(); break;
    case Feld::Tag:
    case Feld::Monat:
    case Feld::Jahr: CheckStartDatum(); break;
    case Feld::Std:
    case Feld::Min: CheckStartZeit(); break;
    default: break;
    }
}
