#pragma once
// The payloads the MQTT publisher sends, compact JSON in UTF-8 with the keys in a fixed
// order; times as the TIM file writes them (ISO 8601, milliseconds, offset):
//
//   channel/N   {"time":"2026-12-16T10:00:01.250+01:00","value":23.4,"unit":"C"}
//   run/value   {"n":17,"time":"…","channel1":23.4,"channel2":18.2}
//   run/state   {"state":"running","series":"OFEN1","description":"…","interval":1,
//                "planned":100,"values":17,"start":"…","next":"…","end_reason":null}

#include "base/core/Beobachter.h"

#include <QByteArray>

namespace MqttJson {

QByteArray ablesung(const Ablesung& a);
QByteArray wert(const Messwert& w);
// The run as it stands. state: "none", "waiting_for_start_time", "waiting_for_condition",
// "running", "ended"; end_reason (only when ended): "count_reached", "stop_condition",
// "stopped", "error". next: when the next value is due (only while running, or the
// armed start time while waiting for it). series: the series' name without its folder.
QByteArray lauf(const LaufStand& s);

// A JSON string literal of text, quotes included.
QByteArray text(const QString& s);

}  // namespace MqttJson
