#include "files/core/CsvExport.h"

#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "base/core/V.h"
#include "measurement/core/MessSchedule.h"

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
        if (!gueltig_ || block != block_) {
            block_ = block;
            offset_ = TimeStamps::lokalerOffset(block * kBlock);
            gueltig_ = true;
        }
        return offset_;
    }

private:
    static constexpr int64_t kBlock = 15 * 60 * 1000;
    bool gueltig_ = false;
    int64_t block_ = 0;
    int offset_ = 0;
};

// The value of a channel, nothing for no value.
char* wert(char* p, const std::vector<std::vector<double>>& werte, int slot, int i) {
    if (slot >= int(werte.size()) || i >= int(werte[size_t(slot)].size())) return p;
    const double x = werte[size_t(slot)][size_t(i)];
    if (x == KEIN_WERT) return p;
    return p + NumText::PlainChars(x, p);
}

}  // namespace

Serie SerieAusV(const V& v) {
    Serie s;
    s.startDatumZeit = v.StartDatumZeit;
    s.intervallZeit = v.IntervallZeit;
    s.werte = &v.Werte;
    s.anzahl = int(v.MessZaehler);
    s.celsius = v.Celsius;
    return s;
}

QByteArray feld(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\r') && !utf8.contains('\n')) return utf8;
    QByteArray q = utf8;
    q.replace("\"", "\"\"");
    return '"' + q + '"';
}

QByteArray kopfzeile(bool celsius) {
    const QString einheit = celsius ? QStringLiteral("°C") : QStringLiteral("°F");
    return feld(QStringLiteral("Zeit")) + ',' + feld(QStringLiteral("Nr")) + ',' +
           feld(QStringLiteral("Kanal 1 (%1)").arg(einheit)) + ',' + feld(QStringLiteral("Kanal 2 (%1)").arg(einheit)) +
           kCrLf;
}

int64_t abstandMs(double intervallZeit) {
    const MessTakt t = messTaktStart(intervallZeit);
    if (t.MinutenZaehler < 0) return t.kurzMs;
    return int64_t(t.IntervallMinuten) * 60000 + t.IntervallRestMs;
}

Ergebnis build(const Serie& s, const TimeStamps::TimLesung& tim) {
    using TimeStamps::TimLesung;
    Ergebnis e;
    const int anzahl = s.werte ? std::max(0, s.anzahl) : 0;
    e.zeitenAusTim = tim.ergebnis == TimLesung::Ergebnis::Gueltig && tim.zeiten.size() == size_t(anzahl);
    if (!e.zeitenAusTim && tim.ergebnis != TimLesung::Ergebnis::KeineDatei) {
        const QString grund = tim.ergebnis == TimLesung::Ergebnis::Ungueltig
                                  ? tim.grund
                                  : QStringLiteral("%1 Zeilen für %2 Messungen").arg(tim.zeiten.size()).arg(anzahl);
        e.hinweis = QStringLiteral("Zeiten aus Startzeit und Intervall berechnet, die TIM-Datei passt nicht: ") + grund;
    }

    const int64_t start = DateValue::ToDateTime(s.startDatumZeit).toMSecsSinceEpoch();
    const int64_t schritt = abstandMs(s.intervallZeit);
    const bool mitMs = schritt % 1000 != 0;
    OffsetCache offsets;

    QByteArray& out = e.csv;
    out.reserve(64 + qsizetype(anzahl) * 56);
    out += kopfzeile(s.celsius);
    // One row: time, comma, number (at most 16), comma, two values with a comma between, CR LF.
    std::vector<char> zeile(size_t(TimeStamps::kIsoChars + 1 + 16 + 1 + NumText::kPlainChars + 1 + NumText::kPlainChars + 2));
    for (int i = 0; i < anzahl; ++i) {
        char* const anfang = zeile.data();
        char* p = anfang;
        if (e.zeitenAusTim) {
            p += TimeStamps::isoText(tim.zeiten[size_t(i)], true, p);
        } else {
            const int64_t ms = start + int64_t(i) * schritt;
            p += TimeStamps::isoText({ms, offsets.at(ms)}, mitMs, p);
        }
        *p++ = ',';
        p = std::to_chars(p, p + 16, i + 1).ptr;
        *p++ = ',';
        p = wert(p, *s.werte, 0, i);
        *p++ = ',';
        p = wert(p, *s.werte, 1, i);
        *p++ = '\r';
        *p++ = '\n';
        out.append(anfang, qsizetype(p - anfang));
    }
    return e;
}

}  // namespace CsvExport
