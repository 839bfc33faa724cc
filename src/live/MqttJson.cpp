#include "MqttJson.h"

#include "live/LiveJson.h"

namespace MqttJson {

QByteArray reading(const Reading& a) {
    return "{\"time\":" + jsonTime(a.time) + ",\"value\":" + jsonNumber(a.wert) + ",\"unit\":\"" +
           (a.celsius ? "C" : "F") + "\"}";
}

QByteArray wert(const RecordedValue& w) {
    QByteArray out = "{\"n\":" + QByteArray::number(w.no) + ",\"time\":" + jsonTime(w.time);
    for (int k = 0; k < 2; ++k) {
        if (w.has[k]) out += ",\"channel" + QByteArray::number(k + 1) + "\":" + jsonNumber(w.wert[k]);
    }
    out += '}';
    return out;
}

}  // namespace MqttJson
