#pragma once
// The parameter fields as the checks see them: a text per field, and a way to put the
// focus into a field. The main window provides them; tests provide a plain map.

#include <QString>

enum class Feld {
    ObereGrenze,
    UntereGrenze,
    IntervallZeit,
    AnzMesswerte,
    TimeOut,
    Tag,
    Monat,
    Jahr,
    Std,
    Min,
    Schwelle0,   // txtTriggerschwelle(0); Schwelle0 + i is entry i (0..5)
    Schwelle1,
    Schwelle2,
    Schwelle3,
    Schwelle4,
    Schwelle5,
};

constexpr int AnzFelder = int(Feld::Schwelle5) + 1;

inline Feld SchwellenFeld(int entry) { return Feld(int(Feld::Schwelle0) + entry); }
inline bool IstSchwelle(Feld f) { return f >= Feld::Schwelle0 && f <= Feld::Schwelle5; }
inline int SchwellenIndex(Feld f) { return int(f) - int(Feld::Schwelle0); }

class ParameterFelder {
public:
    virtual ~ParameterFelder() = default;
    virtual QString text(Feld f) const = 0;
    virtual void setText(Feld f, const QString& text) = 0;
    // Puts the focus into the field; with selectAll its whole text is selected.
    virtual void setFocus(Feld f, bool selectAll) = 0;
};
