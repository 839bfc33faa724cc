#pragma once
// The checks of the parameter fields: which keys a field takes, what Enter, a key
// release and the loss of the focus do, the corrections and messages, and the take-over
// of the fields into the shared variables (ReadParameter, without checks).

#include "measurement/core/ParameterTexts.h"

#include <functional>

struct V;
class Messages;

// Limits of the fields.
constexpr double IntervalMin = 0.1;
constexpr double IntervalMax = 32000;
constexpr double AnzMesswerteMax = 10000;
constexpr double TimeOutMax = 65000;
constexpr int YearMin = 1994;
constexpr int YearMax = 2100;

class ParameterChecks {
public:
    ParameterChecks(V& v, Messages& msg, ParameterTexts& fields) : v_(v), msg_(msg), fields_(fields) {}

    // The clock of SetStartJetzt (a platform date value); tests set a fixed one.
    std::function<double()> now;

    // True when the interval was below the least one and its message was shown (the field
    // then says 1); one above the most is cut back to 32000 without a message.
    bool CheckIntervallZeit();
    void CheckUntereGrenze();
    void CheckObereGrenze();
    void CheckSchwelle(int entry);
    // Both return True when the date or time is invalid; the faulty field then has the focus.
    bool CheckStartDatum();
    bool CheckStartZeit();
    // The focus-loss rules of txtAnzMesswerte and txtTimeOut.
    void CheckAnzMesswerte();
    void CheckTimeOut();

    void SetStartJetzt();
    void ReadParameter();

    // --- event rules per field ---
    // Character to insert for a typed key: the key, its replacement, or 0 to discard it.
    // Enter comes back as KeyEnter where the field takes it; see Enter().
    static int FilterKey(Field f, int key);
    // Enter in the field. Returns true when the Enter key is consumed by the field's rule.
    bool Enter(Field f);
    // After each key release in the field.
    void KeyReleased(Field f);
    // The field has lost the focus.
    void FocusLost(Field f);

private:
    double wert(Field f) const;
    double valuePoint(Field f) const;
    void error(int message, Field f);

    V& v_;
    Messages& msg_;
    ParameterTexts& fields_;
};
