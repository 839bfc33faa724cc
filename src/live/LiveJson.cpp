#include "live/LiveJson.h"

#include "base/core/V.h"
#include "files/core/CsvExport.h"
#include "files/core/TimeStamps.h"
#include "live/LaufNamen.h"
#include "live/LiveStand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace {

QByteArray kompakt(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

}  // namespace

QJsonValue zeitJson(const QDateTime& t) {
    if (!t.isValid()) return QJsonValue::Null;
    return QString::fromLatin1(TimeStamps::isoText(TimeStamps::ortsZeitpunkt(t), true));
}

QByteArray jsonText(const QString& s) {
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

QByteArray jsonZahl(double d) {
    if (!std::isfinite(d)) return QByteArrayLiteral("null");
    return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

QByteArray jsonZeit(const QDateTime& t) {
    if (!t.isValid()) return QByteArrayLiteral("null");
    return '"' + TimeStamps::isoText(TimeStamps::ortsZeitpunkt(t), true) + '"';
}

QByteArray laufJson(const RunStatus& s, const QDateTime& next, int values) {
    const bool lauf = s.zustand != RunState::KeinLauf;
    const char* ende = s.zustand == RunState::Beendet ? laufEndeName(s.ende) : nullptr;
    const QByteArray null = QByteArrayLiteral("null");
    QByteArray out = QByteArrayLiteral("{\"state\":\"") + laufZustandName(s.zustand) + '"';
    out += ",\"series\":" + (lauf && !s.messreihe.isEmpty() ? jsonText(reihenName(s.messreihe)) : null);
    out += ",\"description\":" + (lauf ? jsonText(s.beschreibung) : null);
    out += ",\"interval\":" + (lauf ? jsonZahl(s.intervall) : null);
    out += ",\"planned\":" + (lauf ? QByteArray::number(s.geplant) : null);
    out += ",\"values\":" + QByteArray::number(values >= 0 ? values : s.werte);
    out += ",\"start\":" + jsonZeit(s.start);
    out += ",\"next\":" + jsonZeit(next);
    out += ",\"end_reason\":" + (ende ? '"' + QByteArray(ende) + '"' : null);
    out += '}';
    return out;
}

QDateTime naechsterWert(const RunStatus& s, const RecordedValue& letzter, int werte) {
    if (s.zustand == RunState::WarteAufStartZeit) return s.firstDue;
    if (s.zustand != RunState::Laeuft || werte >= s.geplant) return {};
    if (letzter.nr > 0 && letzter.zeit.isValid()) return letzter.zeit.addMSecs(CsvExport::abstandMs(s.intervall));
    return s.firstDue;
}

QByteArray ablesungJson(const Reading& a) {
    QJsonObject o;
    o.insert(QStringLiteral("channel"), a.kanal + 1);
    o.insert(QStringLiteral("time"), zeitJson(a.zeit));
    o.insert(QStringLiteral("value"), a.wert);
    o.insert(QStringLiteral("unit"), a.celsius ? QStringLiteral("C") : QStringLiteral("F"));
    o.insert(QStringLiteral("text"), a.text);
    return kompakt(o);
}

QByteArray wertJson(const RecordedValue& w, bool zweiKanal) {
    QJsonObject o;
    o.insert(QStringLiteral("n"), w.nr);
    o.insert(QStringLiteral("time"), zeitJson(w.zeit));
    o.insert(QStringLiteral("channel1"), w.hat[0] ? QJsonValue(w.wert[0]) : QJsonValue(QJsonValue::Null));
    if (zweiKanal) o.insert(QStringLiteral("channel2"), w.hat[1] ? QJsonValue(w.wert[1]) : QJsonValue(QJsonValue::Null));
    return kompakt(o);
}

QByteArray zustandJson(const LiveStand& s, const QDateTime& jetzt) {
    const V& v = s.v();
    QJsonObject o;
    o.insert(QStringLiteral("instrument"), v.GerTypTitel);
    o.insert(QStringLiteral("unit"), s.reiheCelsius() ? QStringLiteral("C") : QStringLiteral("F"));
    o.insert(QStringLiteral("connected"), s.verbunden());
    o.insert(QStringLiteral("two_channels"), s.zweiKanal());
    QJsonArray kanaele;
    QJsonArray statistik;
    for (int k = 0; k < 2; ++k) {
        const LiveKanal& c = s.kanal(k);
        QJsonObject ko;
        ko.insert(QStringLiteral("channel"), k + 1);
        const bool aktuell = s.kanalAktuell(k);
        ko.insert(QStringLiteral("value"), aktuell ? QJsonValue(c.wert) : QJsonValue(QJsonValue::Null));
        ko.insert(QStringLiteral("text"), aktuell ? c.text : QStringLiteral("(kein)"));
        ko.insert(QStringLiteral("unit"), c.celsius ? QStringLiteral("C") : QStringLiteral("F"));
        ko.insert(QStringLiteral("time"), c.hat ? zeitJson(c.zeit) : QJsonValue(QJsonValue::Null));
        ko.insert(QStringLiteral("age"),
                  c.hat ? QJsonValue(double(c.zeit.msecsTo(jetzt)) / 1000.0) : QJsonValue(QJsonValue::Null));
        kanaele.append(ko);

        const LiveStatistik& st = s.statistik(k);
        QJsonObject so;
        so.insert(QStringLiteral("channel"), k + 1);
        so.insert(QStringLiteral("count"), st.anzahl);
        so.insert(QStringLiteral("min"), st.anzahl ? QJsonValue(st.min) : QJsonValue(QJsonValue::Null));
        so.insert(QStringLiteral("max"), st.anzahl ? QJsonValue(st.max) : QJsonValue(QJsonValue::Null));
        so.insert(QStringLiteral("mean"), st.anzahl ? QJsonValue(st.mittel()) : QJsonValue(QJsonValue::Null));
        statistik.append(so);
    }
    o.insert(QStringLiteral("channels"), kanaele);
    QJsonObject bed;
    bed.insert(QStringLiteral("start"), s.bedingung(ConditionKind::Start));
    bed.insert(QStringLiteral("stop"), s.bedingung(ConditionKind::Stop));
    bed.insert(QStringLiteral("watch"), s.bedingung(ConditionKind::Ueberwachung));
    o.insert(QStringLiteral("conditions"), bed);
    QJsonObject grenzen;
    grenzen.insert(QStringLiteral("lower"), v.UntereGrenze);
    grenzen.insert(QStringLiteral("upper"), v.ObereGrenze);
    o.insert(QStringLiteral("limits"), grenzen);
    o.insert(QStringLiteral("statistics"), statistik);
    o.insert(QStringLiteral("records"), double(s.saetze()));
    o.insert(QStringLiteral("records_invalid"), double(s.saetzeUngueltig()));
    // The recorder's offset from UTC now, so a page elsewhere shows the recorder's times.
    o.insert(QStringLiteral("utc_offset"), TimeStamps::ortsZeitpunkt(jetzt).offsetSek);
    // The run object as MQTT sends it, its bytes as they are, last.
    QByteArray text = kompakt(o);
    text.chop(1);
    return text + ",\"run\":" + laufJson(s.lauf(), s.naechsterWert(), s.laufWerte()) + '}';
}
