#pragma once
// The payloads the MQTT publisher sends, compact JSON in UTF-8 with the keys in a fixed
// order; times as the TIM file writes them (ISO 8601, milliseconds, offset):
//
//   channel/N   {"time":"2026-12-16T10:00:01.250+01:00","value":23.4,"unit":"C"}
//   run/value   {"n":17,"time":"…","channel1":23.4,"channel2":18.2}
//
// run/state is the run object of the live service (runJson), byte for byte.

#include "base/core/Watcher.h"

#include <QByteArray>

namespace MqttJson {

QByteArray reading(const Reading& a);
QByteArray wert(const RecordedValue& w);

}  // namespace MqttJson
