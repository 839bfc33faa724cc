#pragma once
// How a run is named outside the program, the same on the live page, in its JSON and over
// MQTT: the states and end reasons in English, the series by its file name.

#include "base/core/Watcher.h"

#include <QFileInfo>
#include <QString>

inline const char* laufZustandName(RunState z) {
    switch (z) {
    case RunState::KeinLauf: return "none";
    case RunState::WarteAufStartZeit: return "waiting_for_start_time";
    case RunState::WarteAufTrigger: return "waiting_for_condition";
    case RunState::Laeuft: return "running";
    case RunState::Beendet: return "ended";
    }
    return "none";
}

// A run is going or armed: waiting for its start time or condition, or recording.
inline bool laufAktiv(RunState z) {
    return z == RunState::WarteAufStartZeit || z == RunState::WarteAufTrigger || z == RunState::Laeuft;
}

// The state `neu` begins another run than `alt` was: one is armed after none was, or for
// another series. What a watcher kept of the last run (its values, its last value) goes.
inline bool neuerLauf(const RunStatus& alt, const RunStatus& neu) {
    return laufAktiv(neu.zustand) && (!laufAktiv(alt.zustand) || neu.messreihe != alt.messreihe);
}

// nullptr while the run has not ended.
inline const char* laufEndeName(RunEnd e) {
    switch (e) {
    case RunEnd::Keins: return nullptr;
    case RunEnd::AnzahlErreicht: return "count_reached";
    case RunEnd::StopBedingung: return "stop_condition";
    case RunEnd::Stop: return "stopped";
    case RunEnd::Fehler: return "error";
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
