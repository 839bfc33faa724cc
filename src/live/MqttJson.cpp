#include "MqttJson.h"

#include "live/LiveJson.h"

namespace MqttJson {

QByteArray ablesung(const Reading& a) {
    return "{\"time\":" + jsonZeit(a.zeit) + ",\"value\":" + jsonZahl(a.wert) + ",\"unit\":\"" +
           (a.celsius ? "C" : "F") + "\"}";
}

QByteArray wert(const RecordedValue& w) {
    QByteArray out = "{\"n\":" + QByteArray::number(w.nr) + ",\"time\":" + jsonZeit(w.zeit);
    for (int k = 0; k < 2; ++k) {
        if (w.hat[k]) out += ",\"channel" + QByteArray::number(k + 1) + "\":" + jsonZahl(w.wert[k]);
    }
    out += '}';
    return out;
}

}  // namespace MqttJson
