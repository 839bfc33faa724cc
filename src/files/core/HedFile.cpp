#include "files/core/HedFile.h"

#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "base/core/V.h"
#include "files/core/ItemReader.h"
#include "files/core/WholeRecords.h"
#include "platform/TextCodec.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <optional>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HedFile {

namespace {

const QByteArray kCrLf("\r\n");

QByteArray zahl(double x, int digits) { return NumText::Pattern(x, digits).toLatin1(); }
QByteArray bool16(bool b) { return b ? QByteArray("-1") : QByteArray("0"); }

void syncFolder(const QByteArray& nativePath) {
    const QByteArray dir = QFile::encodeName(QFileInfo(QFile::decodeName(nativePath)).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Where a line of the header begins (line 0 is the marker), -1 past the end.
qsizetype zeilenAnfang(const QByteArray& text, int zeile) {
    qsizetype pos = 0;
    for (int i = 0; i < zeile; ++i) {
        pos = text.indexOf('\n', pos);
        if (pos < 0) return -1;
        ++pos;
    }
    return pos;
}

// The header rewritten in place, for when no new file can be made (a full disk, a quota):
// only when the file on disk has the same length and differs from the new text in no other
// line than the number of values and the channel mode. Those bytes are written over the
// old ones (same width, no new blocks) and synced.
bool imOrtSchreiben(const QByteArray& native, const QByteArray& neu) {
    const int fd = WholeRecords::oeffnen(native, O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = false;
    QByteArray alt(neu.size(), '\0');
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == neu.size() &&
        ::pread(fd, alt.data(), size_t(alt.size()), 0) == alt.size()) {
        ok = true;
        const int felder[] = {1 + HedFeld::AnzMesswerte, 1 + HedFeld::KanalModus};
        for (qsizetype i = 0; i < neu.size() && ok; ++i) {
            if (alt[i] == neu[i]) continue;
            bool erlaubt = false;
            for (int z : felder) {
                const qsizetype von = zeilenAnfang(neu, z), bis = zeilenAnfang(neu, z + 1);
                erlaubt = erlaubt || (von >= 0 && bis > von && i >= von && i < bis);
            }
            ok = erlaubt;
        }
        for (int z : {1 + HedFeld::AnzMesswerte, 1 + HedFeld::KanalModus}) {
            const qsizetype von = zeilenAnfang(neu, z), bis = zeilenAnfang(neu, z + 1);
            if (!ok || von < 0 || bis <= von || alt.mid(von, bis - von) == neu.mid(von, bis - von)) continue;
            ok = WholeRecords::aufrufe().pwrite(fd, neu.constData() + von, size_t(bis - von), off_t(von)) == bis - von;
        }
        ok = ok && WholeRecords::aufrufe().fdatasync(fd) == 0;
    }
    ::close(fd);
    return ok;
}

// Line 4: a whole interval with the "00000" pattern, as it always was; an interval with a
// fraction (0.1 s) in its shortest decimal text that reads back exactly ("0.1", "2.5").
QByteArray intervall(double x) {
    if (!std::isfinite(x) || x == std::floor(x)) return zahl(x, 5);
    return QByteArray::number(x, 'f', QLocale::FloatingPointShortest);
}

}  // namespace

HedDaten ausV(const V& v) {
    HedDaten d;
    d.ObereGrenze = v.ObereGrenze;
    d.UntereGrenze = v.UntereGrenze;
    d.IntervallZeit = v.IntervallZeit;
    d.AnzMesswerte = v.AnzMesswerte;
    for (int e = 0; e < 6; ++e) {
        d.Schwelle[e] = v.Schwelle[e];
        d.TriggerModus[e] = v.TriggerModus[e];
    }
    for (int k = 0; k < 3; ++k) d.Verknuepfung[k] = v.Verknuepfung[k];
    d.Celsius = v.Celsius;
    d.KanalModus = v.KanalModus;
    d.Tag = DateValue::Day(v.StartDatumZeit);
    d.Monat = DateValue::Month(v.StartDatumZeit);
    d.Jahr = DateValue::Year(v.StartDatumZeit);
    d.Std = DateValue::Hour(v.StartDatumZeit);
    d.Min = DateValue::Minute(v.StartDatumZeit);
    return d;
}

QByteArray textZeile(const QString& line) {
    const bool quote = !line.contains(QLatin1Char('"')) &&
                       (line.contains(QLatin1Char(',')) || line.startsWith(QLatin1Char(' ')) ||
                        line.startsWith(QLatin1Char('\t')));
    const QByteArray bytes = TextCodec::ToCp1252(line);
    return quote ? '"' + bytes + '"' : bytes;
}

QByteArray format(const HedDaten& d) {
    QByteArray out;
    out.reserve(512 + d.Beschreibung.size());
    auto zeile = [&out](const QByteArray& item) { out += item; out += kCrLf; };
    zeile("-2500");
    zeile(zahl(d.ObereGrenze * 10, 5));
    zeile(zahl(d.UntereGrenze * 10, 5));
    zeile(intervall(d.IntervallZeit));
    zeile(zahl(d.AnzMesswerte, 5));
    for (int k = 0; k < 3; ++k) {
        for (int ch = 0; ch < 2; ++ch) {
            zeile(zahl(d.Schwelle[2 * k + ch] * 10, 5));
            zeile(zahl(d.TriggerModus[2 * k + ch], 1));
        }
        zeile(zahl(d.Verknuepfung[k], 1));
        zeile(bool16(d.Hupe[k]));
        zeile(bool16(d.LaunchPrg[k]));
        QString prg = d.PrgZeile[k];
        prg.remove(QLatin1Char('\r'));
        prg.remove(QLatin1Char('\n'));
        zeile(textZeile(prg));
    }
    zeile(bool16(d.Celsius));
    zeile(zahl(d.KanalModus, 1));
    zeile(zahl(d.Tag, 2));
    zeile(zahl(d.Monat, 2));
    zeile(zahl(d.Jahr, 4));
    zeile(zahl(d.Std, 2));
    zeile(zahl(d.Min, 2));
    QString text = d.Beschreibung;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) zeile(textZeile(line));
    return out;
}

int write(const QString& path, const HedDaten& d) {
    if (path.isEmpty()) return -1;
    const QByteArray bytes = format(d);
    const QByteArray native = QFile::encodeName(path);

    // The new header goes into a file of its own in the same folder; the old header is
    // replaced only by the rename of a complete file that has reached the disk.
    QByteArray temp = native + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return imOrtSchreiben(native, bytes) ? 0 : -1;

    struct stat st {};
    mode_t mode;
    if (::stat(native.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        // A file system without modes keeps its own; the header is still written.
    }
    bool ok = WholeRecords::writeAll(fd, bytes) && WholeRecords::aufrufe().fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.constData(), native.constData()) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.constData());
        return imOrtSchreiben(native, bytes) ? 0 : -1;
    }
    syncFolder(native);
    return 0;
}

bool datumGueltig(int tag, int monat, int jahr) {
    return jahr >= 1994 && jahr <= 2100 && QDate::isValid(jahr, monat, tag);
}

namespace {

// ---- The header layouts as data -------------------------------------------------------
//
// The first item tells the layout: a marker (-2500, -2100, -2000) or, in the oldest
// layout, already the upper limit. All layouts keep the items in the same order; the
// older ones leave some of them out. Each row of kFelder below is one item: where it goes,
// what kind of value it is, and which layouts carry it.

enum Layout : unsigned {
    L10 = 1,        // no marker, no alarm actions, no watch condition
    L20 = 2,        // marker -2000: alarm actions for start and stop, no watch condition
    L25 = 4,        // markers -2500 and -2100: the current layout
    ALLE = L10 | L20 | L25,
    AB20 = L20 | L25,
};

struct Marker {
    double item;
    int version;
    Layout layout;
};
constexpr Marker kMarker[] = {{-2500, 25, L25}, {-2100, 21, L25}, {-2000, 20, L20}};

enum class Art {
    Grad,       // temperature: times 10 in layout 25, plain degrees in 20 and 10
    Sekunden,   // the interval, as it stands
    Anzahl,     // whole number of 16 bits
    Modus,      // item index of a condition combo: 0 to 2
    Link,       // item index of a link combo: 0 and 1
    Schalter,   // check box and unit: ticked (True) for any value but 0
    Programm,   // program command line: a text item
    Kanaele,    // channel mode: whole number, above 2 taken as 1
};

using Ziel = std::variant<double*, int*, bool*, QString*>;

struct Feld {
    int nr;                    // HedFeld number, also the bit in HedLesung::gelesen
    Art art;
    unsigned layouts;          // the layouts that carry the item
    Ziel (*ziel)(HedDaten&);   // where its value goes
};

const Feld kFelder[] = {
    {HedFeld::ObereGrenze,     Art::Grad,     ALLE, [](HedDaten& d) -> Ziel { return &d.ObereGrenze; }},
    {HedFeld::UntereGrenze,    Art::Grad,     ALLE, [](HedDaten& d) -> Ziel { return &d.UntereGrenze; }},
    {HedFeld::IntervallZeit,   Art::Sekunden, ALLE, [](HedDaten& d) -> Ziel { return &d.IntervallZeit; }},
    {HedFeld::AnzMesswerte,    Art::Anzahl,   ALLE, [](HedDaten& d) -> Ziel { return &d.AnzMesswerte; }},
    // start condition
    {HedFeld::Schwelle(0),     Art::Grad,     ALLE, [](HedDaten& d) -> Ziel { return &d.Schwelle[0]; }},
    {HedFeld::TriggerModus(0), Art::Modus,    ALLE, [](HedDaten& d) -> Ziel { return &d.TriggerModus[0]; }},
    {HedFeld::Schwelle(1),     Art::Grad,     ALLE, [](HedDaten& d) -> Ziel { return &d.Schwelle[1]; }},
    {HedFeld::TriggerModus(1), Art::Modus,    ALLE, [](HedDaten& d) -> Ziel { return &d.TriggerModus[1]; }},
    {HedFeld::Verknuepfung(0), Art::Link,     ALLE, [](HedDaten& d) -> Ziel { return &d.Verknuepfung[0]; }},
    {HedFeld::Hupe(0),         Art::Schalter, AB20, [](HedDaten& d) -> Ziel { return &d.Hupe[0]; }},
    {HedFeld::LaunchPrg(0),    Art::Schalter, AB20, [](HedDaten& d) -> Ziel { return &d.LaunchPrg[0]; }},
    {HedFeld::PrgZeile(0),     Art::Programm, AB20, [](HedDaten& d) -> Ziel { return &d.PrgZeile[0]; }},
    // stop condition
    {HedFeld::Schwelle(2),     Art::Grad,     ALLE, [](HedDaten& d) -> Ziel { return &d.Schwelle[2]; }},
    {HedFeld::TriggerModus(2), Art::Modus,    ALLE, [](HedDaten& d) -> Ziel { return &d.TriggerModus[2]; }},
    {HedFeld::Schwelle(3),     Art::Grad,     ALLE, [](HedDaten& d) -> Ziel { return &d.Schwelle[3]; }},
    {HedFeld::TriggerModus(3), Art::Modus,    ALLE, [](HedDaten& d) -> Ziel { return &d.TriggerModus[3]; }},
    {HedFeld::Verknuepfung(1), Art::Link,     ALLE, [](HedDaten& d) -> Ziel { return &d.Verknuepfung[1]; }},
    {HedFeld::Hupe(1),         Art::Schalter, AB20, [](HedDaten& d) -> Ziel { return &d.Hupe[1]; }},
    {HedFeld::LaunchPrg(1),    Art::Schalter, AB20, [](HedDaten& d) -> Ziel { return &d.LaunchPrg[1]; }},
    {HedFeld::PrgZeile(1),     Art::Programm, AB20, [](HedDaten& d) -> Ziel { return &d.PrgZeile[1]; }},
    // watch condition
    {HedFeld::Schwelle(4),     Art::Grad,     L25,  [](HedDaten& d) -> Ziel { return &d.Schwelle[4]; }},
    {HedFeld::TriggerModus(4), Art::Modus,    L25,  [](HedDaten& d) -> Ziel { return &d.TriggerModus[4]; }},
    {HedFeld::Schwelle(5),     Art::Grad,     L25,  [](HedDaten& d) -> Ziel { return &d.Schwelle[5]; }},
    {HedFeld::TriggerModus(5), Art::Modus,    L25,  [](HedDaten& d) -> Ziel { return &d.TriggerModus[5]; }},
    {HedFeld::Verknuepfung(2), Art::Link,     L25,  [](HedDaten& d) -> Ziel { return &d.Verknuepfung[2]; }},
    {HedFeld::Hupe(2),         Art::Schalter, L25,  [](HedDaten& d) -> Ziel { return &d.Hupe[2]; }},
    {HedFeld::LaunchPrg(2),    Art::Schalter, L25,  [](HedDaten& d) -> Ziel { return &d.LaunchPrg[2]; }},
    {HedFeld::PrgZeile(2),     Art::Programm, L25,  [](HedDaten& d) -> Ziel { return &d.PrgZeile[2]; }},
    // unit, channel mode, start date and time
    {HedFeld::Celsius,         Art::Schalter, ALLE, [](HedDaten& d) -> Ziel { return &d.Celsius; }},
    {HedFeld::KanalModus,      Art::Kanaele,  ALLE, [](HedDaten& d) -> Ziel { return &d.KanalModus; }},
    {HedFeld::Tag,             Art::Anzahl,   ALLE, [](HedDaten& d) -> Ziel { return &d.Tag; }},
    {HedFeld::Monat,           Art::Anzahl,   ALLE, [](HedDaten& d) -> Ziel { return &d.Monat; }},
    {HedFeld::Jahr,            Art::Anzahl,   ALLE, [](HedDaten& d) -> Ziel { return &d.Jahr; }},
    {HedFeld::Std,             Art::Anzahl,   ALLE, [](HedDaten& d) -> Ziel { return &d.Std; }},
    {HedFeld::Min,             Art::Anzahl,   ALLE, [](HedDaten& d) -> Ziel { return &d.Min; }},
    // then the description, one line per item up to the end of the file
};
static_assert(sizeof kFelder / sizeof kFelder[0] == HedFeld::Anzahl, "one row per header item");

// A number item taken as a whole number of 16 bits (halves to even).
bool ganz16(double x, int& n) {
    if (!(x > -32768.5 && x < 32767.5)) return false;
    n = int(NumText::RoundEven(x));
    return n >= -32768 && n <= 32767;
}

// The value of one number item checked and converted as its kind says; false when the
// item does not fit its field (which ends the read).
bool ablegen(const Feld& f, double x, Layout layout, HedDaten& d) {
    const Ziel ziel = f.ziel(d);
    int n = 0;
    switch (f.art) {
    case Art::Grad:
        *std::get<double*>(ziel) = layout == L25 ? x / 10 : x;
        return true;
    case Art::Sekunden:
        *std::get<double*>(ziel) = x;
        return true;
    case Art::Schalter:
        *std::get<bool*>(ziel) = x != 0;
        return true;
    case Art::Anzahl:
        if (!ganz16(x, n)) return false;
        *std::get<int*>(ziel) = n;
        return true;
    case Art::Modus:
        if (!ganz16(x, n) || n < 0 || n > 2) return false;  // the condition combos hold items 0 to 2
        *std::get<int*>(ziel) = n;
        return true;
    case Art::Link:
        if (!ganz16(x, n) || n < 0 || n > 1) return false;  // the link combos hold items 0 and 1
        *std::get<int*>(ziel) = n;
        return true;
    case Art::Kanaele:
        if (!ganz16(x, n)) return false;
        *std::get<int*>(ziel) = n > 2 ? 1 : n;
        return true;
    case Art::Programm:
        break;
    }
    return false;
}

}  // namespace

HedLesung parse(ItemReader& r, const HedDaten& start) {
    HedLesung L;
    L.daten = start;

    double first = 0;
    if (!r.readNumber(first)) return L;
    Layout layout = L10;
    L.version = 10;
    std::optional<double> vorgelesen = first;  // no marker: the first item already is the upper limit
    for (const Marker& m : kMarker) {
        if (first == m.item) {
            layout = m.layout;
            L.version = m.version;
            vorgelesen.reset();
        }
    }

    for (const Feld& f : kFelder) {
        if (!(f.layouts & layout)) continue;  // the layout does not have it: the record keeps its value
        if (f.art == Art::Programm) {
            QString text;
            if (!r.readText(text)) return L;
            *std::get<QString*>(f.ziel(L.daten)) = text;
        } else {
            double x = 0;
            if (vorgelesen) {
                x = *vorgelesen;
                vorgelesen.reset();
            } else if (!r.readNumber(x)) {
                return L;
            }
            if (!ablegen(f, x, layout, L.daten)) return L;
        }
        L.gelesen.set(size_t(f.nr));
    }

    // The description: one line per item until a read fails, normally at the end of the file.
    QStringList lines;
    QString item;
    while (r.readText(item)) lines << item;
    L.daten.Beschreibung = lines.join(QLatin1Char('\n'));
    L.beschreibungGelesen = true;
    L.ok = true;
    return L;
}

}  // namespace HedFile
