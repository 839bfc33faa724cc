#pragma once
// How a run is named outside the program, the same on the live page, in its JSON and over
// MQTT: the states and end reasons in English, the series by its file name.

#include "base/core/Watcher.h"

#include <QFileInfo>
#include <QString>

inline const char* runStateName(RunState z) {
    switch (z) {
    case RunState::NoRun: return "none";
    case RunState::WarteAufStartZeit: return "waiting_for_start_time";
    case RunState::WaitForTrigger: return "waiting_for_condition";
    case RunState::Running: return "running";
    case RunState::Ended: return "ended";
    }
    return "none";
}

// A run is going or armed: waiting for its start time or condition, or recording.
inline bool runActive(RunState z) {
    return z == RunState::WarteAufStartZeit || z == RunState::WaitForTrigger || z == RunState::Running;
}

// The state `fresh` begins another run than `alt` was: one is armed after none was, or for
// another series. What a watcher kept of the last run (its values, its last value) goes.
inline bool newRun(const RunStatus& alt, const RunStatus& fresh) {
    return runActive(fresh.runState) && (!runActive(alt.runState) || fresh.series != alt.series);
}

// nullptr while the run has not ended.
inline const char* runEndName(RunEnd e) {
    switch (e) {
    case RunEnd::NotEnded: return nullptr;
    case RunEnd::CountReached: return "count_reached";
    case RunEnd::StopCondition: return "stop_condition";
    case RunEnd::Stop: return "stopped";
    case RunEnd::Error: return "error";
    }
    return nullptr;
}

// The series without its folder (the lab's folders stay on the lab's computer) and without
// the dot that ends a base name.
inline QString seriesName(const QString& series) {
    QString name = QFileInfo(series).fileName();
    if (name.endsWith(QLatin1Char('.'))) name.chop(1);
    return name;
}
