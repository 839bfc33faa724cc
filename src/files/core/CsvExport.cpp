#include "files/core/CsvExport.h"

#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "base/core/V.h"
#include "measurement/core/RunSchedule.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>

namespace CsvExport {

namespace {

const QByteArray kCrLf("\r\n");

// The local UTC offset changes only at whole quarter hours; one look-up per quarter.
class OffsetCache {
public:
    int at(int64_t msUtc) {
        const int64_t block = msUtc >= 0 ? msUtc / kBlock : (msUtc - kBlock + 1) / kBlock;
        if (!valid_ || block != block_) {
            block_ = block;
            offset_ = TimeStamps::localOffset(block * kBlock);
            valid_ = true;
        }
        return offset_;
    }

private:
    static constexpr int64_t kBlock = 15 * 60 * 1000;
    bool valid_ = false;
    int64_t block_ = 0;
    int offset_ = 0;
};

// The value of a channel, nothing for no value.
char* wert(char* p, const std::vector<std::vector<double>>& values, int slot, int i) {
    if (slot >= int(values.size()) || i >= int(values[size_t(slot)].size())) return p;
    const double x = values[size_t(slot)][size_t(i)];
    if (x == KEIN_WERT) return p;
    return p + NumText::PlainChars(x, p);
}

}  // namespace

Series SeriesFromV(const V& v) {
    Series s;
    s.startDatumZeit = v.StartDatumZeit;
    s.intervallZeit = v.IntervallZeit;
    s.values = &v.Werte;
    s.count = int(v.MessZaehler);
    s.celsius = v.Celsius;
    return s;
}

QByteArray field(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\r') && !utf8.contains('\n')) return utf8;
    QByteArray q = utf8;
    q.replace("\"", "\"\"");
    return '"' + q + '"';
}

QByteArray headerLine(bool celsius) {
    const QString unit = celsius ? QStringLiteral("°C") : QStringLiteral("°F");
    return field(QStringLiteral("Zeit")) + ',' + field(QStringLiteral("Nr")) + ',' +
           field(QStringLiteral("Kanal 1 (%1)").arg(unit)) + ',' + field(QStringLiteral("Kanal 2 (%1)").arg(unit)) +
           kCrLf;
}

int64_t gapMs(double intervallZeit) {
    const Cadence t = cadenceStart(intervallZeit);
    if (t.MinutenZaehler < 0) return t.shortMs;
    return int64_t(t.IntervallMinuten) * 60000 + t.IntervallRestMs;
}

Result build(const Series& s, const TimeStamps::TimReading& tim) {
    using TimeStamps::TimReading;
    Result e;
    const int count = s.values ? std::max(0, s.count) : 0;
    e.timesFromTim = tim.result == TimReading::Result::Valid && tim.times.size() == size_t(count);
    if (!e.timesFromTim && tim.result != TimReading::Result::NoFile) {
        const QString reason = tim.result == TimReading::Result::Invalid
                                  ? tim.reason
                                  : QCoreApplication::translate("CsvExport", "%1 Zeilen für %2 Messungen").arg(tim.times.size()).arg(count);
        e.hint = QCoreApplication::translate("CsvExport", "Zeiten aus Startzeit und Intervall berechnet, die TIM-Datei passt nicht: ") + reason;
    }

    const int64_t start = DateValue::ToDateTime(s.startDatumZeit).toMSecsSinceEpoch();
    const int64_t step = gapMs(s.intervallZeit);
    const bool withMs = step % 1000 != 0;
    OffsetCache offsets;

    QByteArray& out = e.csv;
    out.reserve(64 + qsizetype(count) * 56);
    out += headerLine(s.celsius);
    // One row: time, comma, number (at most 16), comma, two values with a comma between, CR LF.
    std::vector<char> line(size_t(TimeStamps::kIsoChars + 1 + 16 + 1 + NumText::kPlainChars + 1 + NumText::kPlainChars + 2));
    for (int i = 0; i < count; ++i) {
        char* const lineStart = line.data();
        char* p = lineStart;
        if (e.timesFromTim) {
            p += TimeStamps::isoText(tim.times[size_t(i)], true, p);
        } else {
            const int64_t ms = start + int64_t(i) * step;
            p += TimeStamps::isoText({ms, offsets.at(ms)}, withMs, p);
        }
        *p++ = ',';
        p = std::to_chars(p, p + 16, i + 1).ptr;
        *p++ = ',';
        p = wert(p, *s.values, 0, i);
        *p++ = ',';
        p = wert(p, *s.values, 1, i);
        *p++ = '\r';
        *p++ = '\n';
        out.append(lineStart, qsizetype(p - lineStart));
    }
    return e;
}

}  // namespace CsvExport
