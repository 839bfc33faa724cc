#pragma once
// How a run is named outside the program, the same on the live page, in its JSON and over
// MQTT: the states and end reasons in English, the series by its file name.

#include "base/core/Beobachter.h"

#include <QFileInfo>
#include <QString>

inline const char* laufZustandName(LaufZustand z) {
    switch (z) {
    case LaufZustand::KeinLauf: return "none";
    case LaufZustand::WarteAufStartZeit: return "waiting_for_start_time";
    case LaufZustand::WarteAufTrigger: return "waiting_for_condition";
    case LaufZustand::Laeuft: return "running";
    case LaufZustand::Beendet: return "ended";
    }
    return "none";
}

// A run is going or armed: waiting for its start time or condition, or recording.
inline bool laufAktiv(LaufZustand z) {
    return z == LaufZustand::WarteAufStartZeit || z == LaufZustand::WarteAufTrigger || z == LaufZustand::Laeuft;
}

// The state `neu` begins another run than `alt` was: one is armed after none was, or for
// another series. What a watcher kept of the last run (its values, its last value) goes.
inline bool neuerLauf(const LaufStand& alt, const LaufStand& neu) {
    return laufAktiv(neu.zustand) && (!laufAktiv(alt.zustand) || neu.messreihe != alt.messreihe);
}

// nullptr while the run has not ended.
inline const char* laufEndeName(LaufEnde e) {
    switch (e) {
    case LaufEnde::Keins: return nullptr;
    case LaufEnde::AnzahlErreicht: return "count_reached";
    case LaufEnde::StopBedingung: return "stop_condition";
    case LaufEnde::Stop: return "stopped";
    case LaufEnde::Fehler: return "error";
    }
    return nullptr;
}

// The series without its folder (the lab's folders stay on the lab's computer) and without
// the dot that ends a base name.
inline QString reihenName(const QString& messreihe) {
    QString name = QFileInfo(messreihe).fileName();
    if (name.endsWith(QLatin1Char('.'))) name.chop(1);
    return name;
}
