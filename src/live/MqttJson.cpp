#include "MqttJson.h"

#include "files/core/TimeStamps.h"
#include "live/LaufNamen.h"

#include <QLocale>

#include <cmath>

namespace MqttJson {

namespace {

QByteArray zahl(double d) {
    if (!std::isfinite(d)) return QByteArrayLiteral("null");
    return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

QByteArray zeit(const QDateTime& t) {
    if (!t.isValid()) return QByteArrayLiteral("null");
    return '"' + TimeStamps::isoText(TimeStamps::ortsZeitpunkt(t)) + '"';
}

}  // namespace

QByteArray text(const QString& s) {
    const QByteArray u = s.toUtf8();
    QByteArray out;
    out.reserve(u.size() + 2);
    out += '"';
    for (const char c : u) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[b >> 4];
                out += hex[b & 15];
            }
            }
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

QByteArray ablesung(const Ablesung& a) {
    return "{\"time\":" + zeit(a.zeit) + ",\"value\":" + zahl(a.wert) + ",\"unit\":\"" +
           (a.celsius ? "C" : "F") + "\"}";
}

QByteArray wert(const Messwert& w) {
    QByteArray out = "{\"n\":" + QByteArray::number(w.nr) + ",\"time\":" + zeit(w.zeit);
    for (int k = 0; k < 2; ++k) {
        if (w.hat[k]) out += ",\"channel" + QByteArray::number(k + 1) + "\":" + zahl(w.wert[k]);
    }
    out += '}';
    return out;
}

QByteArray lauf(const LaufStand& s) {
    QDateTime naechster;
    if (s.zustand == LaufZustand::WarteAufStartZeit) {
        naechster = s.start;
    } else if (s.zustand == LaufZustand::Laeuft && s.start.isValid() && s.werte < s.geplant) {
        naechster = s.start.addMSecs(static_cast<qint64>(std::llround(s.werte * s.intervall * 1000.0)));
    }
    const bool lauf = s.zustand != LaufZustand::KeinLauf;
    const char* ende = s.zustand == LaufZustand::Beendet ? laufEndeName(s.ende) : nullptr;
    QByteArray out = QByteArrayLiteral("{\"state\":\"") + laufZustandName(s.zustand) + '"';
    out += ",\"series\":" + (lauf ? text(reihenName(s.messreihe)) : QByteArrayLiteral("null"));
    out += ",\"description\":" + (lauf ? text(s.beschreibung) : QByteArrayLiteral("null"));
    out += ",\"interval\":" + (lauf ? zahl(s.intervall) : QByteArrayLiteral("null"));
    out += ",\"planned\":" + (lauf ? QByteArray::number(s.geplant) : QByteArrayLiteral("null"));
    out += ",\"values\":" + QByteArray::number(s.werte);
    out += ",\"start\":" + zeit(s.start);
    out += ",\"next\":" + zeit(naechster);
    out += ",\"end_reason\":" + (ende ? '"' + QByteArray(ende) + '"' : QByteArrayLiteral("null"));
    out += '}';
    return out;
}

}  // namespace MqttJson
