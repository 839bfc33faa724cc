#pragma once
// The JSON texts the live service and the MQTT publisher hand out (English keys, times as
// ISO 8601 with milliseconds and UTC offset as the TIM file writes them, null where
// nothing is known):
//
//     run      {"state":"running","series":"ofen1","description":"…","interval":10,
//               "planned":100,"values":17,"start":"2026-12-16T10:00:01.250+01:00",
//               "next":"…","end_reason":null}
//     reading  {"channel":1,"time":"…","value":23.4,"unit":"C","text":"23.4"}
//     value    {"n":17,"time":"…","channel1":23.4,"channel2":18.2}   (channel2 only for two channels)
//     state    {"instrument":…,"unit":…,"connected":…,"channels":[…],"run":{…},
//               "conditions":{"start":…,"stop":…,"watch":…},"limits":{…},"statistics":[…],
//               "records":…,"records_invalid":…,"utc_offset":3600}
//
// state: one of "none", "waiting_for_start_time", "waiting_for_condition",
// "running", "ended"; end_reason: null, "count_reached", "stop_condition", "stopped",
// "error". utc_offset: the recorder's offset from UTC at the moment of the state, in
// seconds east of UTC (the offset its local times carry).

#include "live/RunNames.h"
#include "base/core/Watcher.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>

class LiveState;

// The run object, its keys in the order shown above: the same bytes in MQTT's run/state and
// inside the state (/api/state, the event stream). next: when the next value is due
// (nextValue; invalid: none). values: the values recorded so far (state.values when not
// given). Series, description, interval and planned are null while there was no run.
QByteArray runJson(const RunStatus& state, const QDateTime& next = {}, int values = -1);
// When the run's next value is due: before the first, when the run engine plans it
// (firstDue: a second after the start, or after the start condition the next due event;
// while waiting for the start time, a second after it at the earliest); then an interval
// after the last recorded value (letzter, nr 0 before the first) until `values` reach the
// planned number; otherwise invalid.
QDateTime nextValue(const RunStatus& state, const RecordedValue& last, int values);

QByteArray readingJson(const Reading& a);
QByteArray valueJson(const RecordedValue& w, bool twoChannel);
// The whole state as /api/state gives it; jetzt: the moment the reading ages refer to.
QByteArray stateJson(const LiveState& s, const QDateTime& now);

// "2026-12-16T10:00:01.250+01:00", null for an invalid time.
QJsonValue timeJson(const QDateTime& t);
// The same as JSON text, quotes included.
QByteArray jsonTime(const QDateTime& t);
// A number as JSON text, as short as it reads back exactly; null when not finite.
QByteArray jsonNumber(double d);
// A JSON string literal of text, quotes included.
QByteArray jsonText(const QString& s);
