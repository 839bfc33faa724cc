#pragma once
// The state in the Prometheus text exposition format 0.0.4: HELP and TYPE for every
// family, temperatures in °C whatever the instrument sends, a channel without a reading
// left out (never 0 or NaN).

#include <QByteArray>
#include <QDateTime>

class LiveState;

QByteArray metricText(const LiveState& s, const QDateTime& now);
