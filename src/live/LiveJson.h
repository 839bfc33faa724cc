#pragma once
// The JSON texts the live service hands out (English keys, times as ISO 8601 with
// milliseconds and UTC offset as the TIM file writes them, null where nothing is known):
//
//     run      {"state":"running","series":"ofen1","description":"…","interval":10,
//               "planned":100,"values":17,"start":"2026-12-16T10:00:01.250+01:00",
//               "next":"…","end_reason":null}
//     reading  {"channel":1,"time":"…","value":23.4,"unit":"C","text":"23.4"}
//     value    {"n":17,"time":"…","channel1":23.4,"channel2":18.2}   (channel2 only for two channels)
//     state    {"instrument":…,"unit":…,"connected":…,"channels":[…],"run":{…},
//               "conditions":{"start":…,"stop":…,"watch":…},"limits":{…},"statistics":[…],
//               "records":…,"records_invalid":…}
//
// state: one of "none", "waiting_for_start_time", "waiting_for_condition",
// "running", "ended"; end_reason: null, "count_reached", "stop_condition", "stopped",
// "error".

#include "live/LaufNamen.h"
#include "base/core/Beobachter.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>

class LiveStand;

// The run object. next: when the next value is due (invalid: none). values: the values
// recorded so far (stand.werte when not given).
QJsonObject laufObjekt(const LaufStand& stand, const QDateTime& next = {}, int values = -1);
QByteArray laufJson(const LaufStand& stand, const QDateTime& next = {}, int values = -1);

QByteArray ablesungJson(const Ablesung& a);
QByteArray wertJson(const Messwert& w, bool zweiKanal);
// The whole state as /api/state gives it; jetzt: the moment the reading ages refer to.
QByteArray zustandJson(const LiveStand& s, const QDateTime& jetzt);

// "2026-12-16T10:00:01.250+01:00", null for an invalid time.
QJsonValue zeitJson(const QDateTime& t);

