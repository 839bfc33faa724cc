#pragma once
// The parameter fields as the checks see them: a text per field, and a way to put the
// focus into a field. The main window provides them; tests provide a plain map.

#include <QString>

enum class Field {
    ObereGrenze,
    UntereGrenze,
    IntervallZeit,
    AnzMesswerte,
    TimeOut,
    Day,
    Month,
    Year,
    Std,
    Min,
    Threshold0,  // txtTriggerschwelle(0); Threshold0 + i is entry i (0..5)
    Threshold1,
    Threshold2,
    Threshold3,
    Threshold4,
    Threshold5,
};

constexpr int FieldCount = int(Field::Threshold5) + 1;

inline Field ThresholdField(int entry) { return Field(int(Field::Threshold0) + entry); }
inline bool IsThreshold(Field f) { return f >= Field::Threshold0 && f <= Field::Threshold5; }
inline int ThresholdIndex(Field f) { return int(f) - int(Field::Threshold0); }

class ParameterTexts {
public:
    virtual ~ParameterTexts() = default;
    virtual QString text(Field f) const = 0;
    virtual void setText(Field f, const QString& text) = 0;
    // Puts the focus into the field; with selectAll its whole text is selected.
    virtual void setFocus(Field f, bool selectAll) = 0;
};
