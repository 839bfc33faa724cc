#include "live/LiveJson.h"

#include "base/core/V.h"
#include "files/core/CsvExport.h"
#include "files/core/TimeStamps.h"
#include "live/RunNames.h"
#include "live/LiveState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace {

QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

}  // namespace

QJsonValue timeJson(const QDateTime& t) {
    if (!t.isValid()) return QJsonValue::Null;
    return QString::fromLatin1(TimeStamps::isoText(TimeStamps::localMoment(t), true));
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

QByteArray jsonNumber(double d) {
    if (!std::isfinite(d)) return QByteArrayLiteral("null");
    return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

QByteArray jsonTime(const QDateTime& t) {
    if (!t.isValid()) return QByteArrayLiteral("null");
    return '"' + TimeStamps::isoText(TimeStamps::localMoment(t), true) + '"';
}

QByteArray runJson(const RunStatus& s, const QDateTime& next, int values) {
    const bool run = s.runState != RunState::NoRun;
    const char* end = s.runState == RunState::Ended ? runEndName(s.end) : nullptr;
    const QByteArray null = QByteArrayLiteral("null");
    QByteArray out = QByteArrayLiteral("{\"state\":\"") + runStateName(s.runState) + '"';
    out += ",\"series\":" + (run && !s.series.isEmpty() ? jsonText(seriesName(s.series)) : null);
    out += ",\"description\":" + (run ? jsonText(s.description) : null);
    out += ",\"interval\":" + (run ? jsonNumber(s.interval) : null);
    out += ",\"planned\":" + (run ? QByteArray::number(s.scheduled) : null);
    out += ",\"values\":" + QByteArray::number(values >= 0 ? values : s.values);
    out += ",\"start\":" + jsonTime(s.start);
    out += ",\"next\":" + jsonTime(next);
    out += ",\"end_reason\":" + (end ? '"' + QByteArray(end) + '"' : null);
    out += '}';
    return out;
}

QDateTime nextValue(const RunStatus& s, const RecordedValue& last, int values) {
    if (s.runState == RunState::WarteAufStartZeit) return s.firstDue;
    if (s.runState != RunState::Running || values >= s.scheduled) return {};
    if (last.no > 0 && last.time.isValid()) return last.time.addMSecs(CsvExport::gapMs(s.interval));
    return s.firstDue;
}

QByteArray readingJson(const Reading& a) {
    QJsonObject o;
    o.insert(QStringLiteral("channel"), a.kanal + 1);
    o.insert(QStringLiteral("time"), timeJson(a.time));
    o.insert(QStringLiteral("value"), a.wert);
    o.insert(QStringLiteral("unit"), a.celsius ? QStringLiteral("C") : QStringLiteral("F"));
    o.insert(QStringLiteral("text"), a.text);
    return compact(o);
}

QByteArray valueJson(const RecordedValue& w, bool twoChannel) {
    QJsonObject o;
    o.insert(QStringLiteral("n"), w.no);
    o.insert(QStringLiteral("time"), timeJson(w.time));
    o.insert(QStringLiteral("channel1"), w.has[0] ? QJsonValue(w.wert[0]) : QJsonValue(QJsonValue::Null));
    if (twoChannel) o.insert(QStringLiteral("channel2"), w.has[1] ? QJsonValue(w.wert[1]) : QJsonValue(QJsonValue::Null));
    return compact(o);
}

QByteArray stateJson(const LiveState& s, const QDateTime& now) {
    const V& v = s.v();
    QJsonObject o;
    o.insert(QStringLiteral("instrument"), v.GerTypTitel);
    o.insert(QStringLiteral("unit"), s.seriesCelsius() ? QStringLiteral("C") : QStringLiteral("F"));
    o.insert(QStringLiteral("connected"), s.connected());
    o.insert(QStringLiteral("two_channels"), s.twoChannel());
    QJsonArray channels;
    QJsonArray statistics;
    for (int k = 0; k < 2; ++k) {
        const LiveChannel& c = s.kanal(k);
        QJsonObject ko;
        ko.insert(QStringLiteral("channel"), k + 1);
        const bool current = s.channelCurrent(k);
        ko.insert(QStringLiteral("value"), current ? QJsonValue(c.wert) : QJsonValue(QJsonValue::Null));
        ko.insert(QStringLiteral("text"), current ? c.text : QStringLiteral("(kein)"));
        ko.insert(QStringLiteral("unit"), c.celsius ? QStringLiteral("C") : QStringLiteral("F"));
        ko.insert(QStringLiteral("time"), c.has ? timeJson(c.time) : QJsonValue(QJsonValue::Null));
        ko.insert(QStringLiteral("age"),
                  c.has ? QJsonValue(double(c.time.msecsTo(now)) / 1000.0) : QJsonValue(QJsonValue::Null));
        channels.append(ko);

        const LiveStatistics& st = s.statistics(k);
        QJsonObject so;
        so.insert(QStringLiteral("channel"), k + 1);
        so.insert(QStringLiteral("count"), st.count);
        so.insert(QStringLiteral("min"), st.count ? QJsonValue(st.min) : QJsonValue(QJsonValue::Null));
        so.insert(QStringLiteral("max"), st.count ? QJsonValue(st.max) : QJsonValue(QJsonValue::Null));
        so.insert(QStringLiteral("mean"), st.count ? QJsonValue(st.mean()) : QJsonValue(QJsonValue::Null));
        statistics.append(so);
    }
    o.insert(QStringLiteral("channels"), channels);
    QJsonObject cond;
    cond.insert(QStringLiteral("start"), s.condition(ConditionKind::Start));
    cond.insert(QStringLiteral("stop"), s.condition(ConditionKind::Stop));
    cond.insert(QStringLiteral("watch"), s.condition(ConditionKind::Watch));
    o.insert(QStringLiteral("conditions"), cond);
    QJsonObject limits;
    limits.insert(QStringLiteral("lower"), v.UntereGrenze);
    limits.insert(QStringLiteral("upper"), v.ObereGrenze);
    o.insert(QStringLiteral("limits"), limits);
    o.insert(QStringLiteral("statistics"), statistics);
    o.insert(QStringLiteral("records"), double(s.records()));
    o.insert(QStringLiteral("records_invalid"), double(s.recordsInvalid()));
    // The recorder's offset from UTC now, so a page elsewhere shows the recorder's times.
    o.insert(QStringLiteral("utc_offset"), TimeStamps::localMoment(now).offsetSec);
    // The run object as MQTT sends it, its bytes as they are, last.
    QByteArray text = compact(o);
    text.chop(1);
    return text + ",\"run\":" + runJson(s.run(), s.nextValue(), s.runValues()) + '}';
}
