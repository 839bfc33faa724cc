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

QByteArray number(double x, int digits) { return NumText::Pattern(x, digits).toLatin1(); }
QByteArray bool16(bool b) { return b ? QByteArray("-1") : QByteArray("0"); }

void syncFolder(const QByteArray& nativePath) {
    const QByteArray dir = QFile::encodeName(QFileInfo(QFile::decodeName(nativePath)).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Where a line of the header begins (line 0 is the marker), -1 past the end.
qsizetype lineStart(const QByteArray& text, int addLine) {
    qsizetype pos = 0;
    for (int i = 0; i < addLine; ++i) {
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
bool writeInPlace(const QByteArray& native, const QByteArray& fresh) {
    const int fd = WholeRecords::openFile(native, O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = false;
    QByteArray alt(fresh.size(), '\0');
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == fresh.size() &&
        ::pread(fd, alt.data(), size_t(alt.size()), 0) == alt.size()) {
        ok = true;
        const int fields[] = {1 + HedField::AnzMesswerte, 1 + HedField::KanalModus};
        for (qsizetype i = 0; i < fresh.size() && ok; ++i) {
            if (alt[i] == fresh[i]) continue;
            bool allowed = false;
            for (int z : fields) {
                const qsizetype of = lineStart(fresh, z), until = lineStart(fresh, z + 1);
                allowed = allowed || (of >= 0 && until > of && i >= of && i < until);
            }
            ok = allowed;
        }
        for (int z : {1 + HedField::AnzMesswerte, 1 + HedField::KanalModus}) {
            const qsizetype of = lineStart(fresh, z), until = lineStart(fresh, z + 1);
            if (!ok || of < 0 || until <= of || alt.mid(of, until - of) == fresh.mid(of, until - of)) continue;
            ok = WholeRecords::calls().pwrite(fd, fresh.constData() + of, size_t(until - of), off_t(of)) == until - of;
        }
        ok = ok && WholeRecords::calls().fdatasync(fd) == 0;
    }
    ::close(fd);
    return ok;
}

// Line 4: a whole interval with the "00000" pattern, as it always was; an interval with a
// fraction (0.1 s) in its shortest decimal text that reads back exactly ("0.1", "2.5").
QByteArray interval(double x) {
    if (!std::isfinite(x) || x == std::floor(x)) return number(x, 5);
    return QByteArray::number(x, 'f', QLocale::FloatingPointShortest);
}

}  // namespace

HedData fromV(const V& v) {
    HedData d;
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
    d.Day = DateValue::Day(v.StartDatumZeit);
    d.Month = DateValue::Month(v.StartDatumZeit);
    d.Year = DateValue::Year(v.StartDatumZeit);
    d.Std = DateValue::Hour(v.StartDatumZeit);
    d.Min = DateValue::Minute(v.StartDatumZeit);
    return d;
}

QByteArray textLine(const QString& line) {
    const bool quote = !line.contains(QLatin1Char('"')) &&
                       (line.contains(QLatin1Char(',')) || line.startsWith(QLatin1Char(' ')) ||
                        line.startsWith(QLatin1Char('\t')));
    const QByteArray bytes = TextCodec::ToCp1252(line);
    return quote ? '"' + bytes + '"' : bytes;
}

QByteArray format(const HedData& d) {
    QByteArray out;
    out.reserve(512 + d.Description.size());
    auto addLine = [&out](const QByteArray& item) { out += item; out += kCrLf; };
    addLine("-2500");
    addLine(number(d.ObereGrenze * 10, 5));
    addLine(number(d.UntereGrenze * 10, 5));
    addLine(interval(d.IntervallZeit));
    addLine(number(d.AnzMesswerte, 5));
    for (int k = 0; k < 3; ++k) {
        for (int ch = 0; ch < 2; ++ch) {
            addLine(number(d.Schwelle[2 * k + ch] * 10, 5));
            addLine(number(d.TriggerModus[2 * k + ch], 1));
        }
        addLine(number(d.Verknuepfung[k], 1));
        addLine(bool16(d.Beep[k]));
        addLine(bool16(d.LaunchPrg[k]));
        QString prg = d.PrgLine[k];
        prg.remove(QLatin1Char('\r'));
        prg.remove(QLatin1Char('\n'));
        addLine(textLine(prg));
    }
    addLine(bool16(d.Celsius));
    addLine(number(d.KanalModus, 1));
    addLine(number(d.Day, 2));
    addLine(number(d.Month, 2));
    addLine(number(d.Year, 4));
    addLine(number(d.Std, 2));
    addLine(number(d.Min, 2));
    QString text = d.Description;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) addLine(textLine(line));
    return out;
}

int write(const QString& path, const HedData& d) {
    if (path.isEmpty()) return -1;
    const QByteArray bytes = format(d);
    const QByteArray native = QFile::encodeName(path);

    // The new header goes into a file of its own in the same folder; the old header is
    // replaced only by the rename of a complete file that has reached the disk.
    QByteArray temp = native + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return writeInPlace(native, bytes) ? 0 : -1;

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
    bool ok = WholeRecords::writeAll(fd, bytes) && WholeRecords::calls().fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.constData(), native.constData()) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.constData());
        return writeInPlace(native, bytes) ? 0 : -1;
    }
    syncFolder(native);
    return 0;
}

bool dateValid(int day, int month, int year) {
    return year >= 1994 && year <= 2100 && QDate::isValid(year, month, day);
}

namespace {

// ---- The header layouts as data -------------------------------------------------------
//
// The first item tells the layout: a marker (-2500, -2100, -2000) or, in the oldest
// layout, already the upper limit. All layouts keep the items in the same order; the
// older ones leave some of them out. Each row of kFields below is one item: where it goes,
// what kind of value it is, and which layouts carry it.

enum Layout : unsigned {
    L10 = 1,        // no marker, no alarm actions, no watch condition
    L20 = 2,        // marker -2000: alarm actions for start and stop, no watch condition
    L25 = 4,        // markers -2500 and -2100: the current layout
    ALL = L10 | L20 | L25,
    FROM20 = L20 | L25,
};

struct Marker {
    double item;
    int version;
    Layout layout;
};
constexpr Marker kMarker[] = {{-2500, 25, L25}, {-2100, 21, L25}, {-2000, 20, L20}};

enum class Kind {
    Degree,     // temperature: times 10 in layout 25, plain degrees in 20 and 10
    Seconds,    // the interval, as it stands
    Count,      // whole number of 16 bits
    Mode,       // item index of a condition combo: 0 to 2
    Link,       // item index of a link combo: 0 and 1
    Switch,     // check box and unit: ticked (True) for any value but 0
    ProgramHarness,  // program command line: a text item
    Channels,   // channel mode: whole number, above 2 taken as 1
};

using Ziel = std::variant<double*, int*, bool*, QString*>;

struct Field {
    int no;                    // HedField number, also the bit in HedReading::readBack
    Kind kind;
    unsigned layouts;          // the layouts that carry the item
    Ziel (*target)(HedData&);  // where its value goes
};

const Field kFields[] = {
    {HedField::ObereGrenze,     Kind::Degree,     ALL, [](HedData& d) -> Ziel { return &d.ObereGrenze; }},
    {HedField::UntereGrenze,    Kind::Degree,     ALL, [](HedData& d) -> Ziel { return &d.UntereGrenze; }},
    {HedField::IntervallZeit,   Kind::Seconds, ALL, [](HedData& d) -> Ziel { return &d.IntervallZeit; }},
    {HedField::AnzMesswerte,    Kind::Count,   ALL, [](HedData& d) -> Ziel { return &d.AnzMesswerte; }},
    // start condition
    {HedField::Schwelle(0),     Kind::Degree,     ALL, [](HedData& d) -> Ziel { return &d.Schwelle[0]; }},
    {HedField::TriggerModus(0), Kind::Mode,    ALL, [](HedData& d) -> Ziel { return &d.TriggerModus[0]; }},
    {HedField::Schwelle(1),     Kind::Degree,     ALL, [](HedData& d) -> Ziel { return &d.Schwelle[1]; }},
    {HedField::TriggerModus(1), Kind::Mode,    ALL, [](HedData& d) -> Ziel { return &d.TriggerModus[1]; }},
    {HedField::Verknuepfung(0), Kind::Link,     ALL, [](HedData& d) -> Ziel { return &d.Verknuepfung[0]; }},
    {HedField::Beep(0),         Kind::Switch, FROM20, [](HedData& d) -> Ziel { return &d.Beep[0]; }},
    {HedField::LaunchPrg(0),    Kind::Switch, FROM20, [](HedData& d) -> Ziel { return &d.LaunchPrg[0]; }},
    {HedField::PrgLine(0),     Kind::ProgramHarness, FROM20, [](HedData& d) -> Ziel { return &d.PrgLine[0]; }},
    // stop condition
    {HedField::Schwelle(2),     Kind::Degree,     ALL, [](HedData& d) -> Ziel { return &d.Schwelle[2]; }},
    {HedField::TriggerModus(2), Kind::Mode,    ALL, [](HedData& d) -> Ziel { return &d.TriggerModus[2]; }},
    {HedField::Schwelle(3),     Kind::Degree,     ALL, [](HedData& d) -> Ziel { return &d.Schwelle[3]; }},
    {HedField::TriggerModus(3), Kind::Mode,    ALL, [](HedData& d) -> Ziel { return &d.TriggerModus[3]; }},
    {HedField::Verknuepfung(1), Kind::Link,     ALL, [](HedData& d) -> Ziel { return &d.Verknuepfung[1]; }},
    {HedField::Beep(1),         Kind::Switch, FROM20, [](HedData& d) -> Ziel { return &d.Beep[1]; }},
    {HedField::LaunchPrg(1),    Kind::Switch, FROM20, [](HedData& d) -> Ziel { return &d.LaunchPrg[1]; }},
    {HedField::PrgLine(1),     Kind::ProgramHarness, FROM20, [](HedData& d) -> Ziel { return &d.PrgLine[1]; }},
    // watch condition
    {HedField::Schwelle(4),     Kind::Degree,     L25,  [](HedData& d) -> Ziel { return &d.Schwelle[4]; }},
    {HedField::TriggerModus(4), Kind::Mode,    L25,  [](HedData& d) -> Ziel { return &d.TriggerModus[4]; }},
    {HedField::Schwelle(5),     Kind::Degree,     L25,  [](HedData& d) -> Ziel { return &d.Schwelle[5]; }},
    {HedField::TriggerModus(5), Kind::Mode,    L25,  [](HedData& d) -> Ziel { return &d.TriggerModus[5]; }},
    {HedField::Verknuepfung(2), Kind::Link,     L25,  [](HedData& d) -> Ziel { return &d.Verknuepfung[2]; }},
    {HedField::Beep(2),         Kind::Switch, L25,  [](HedData& d) -> Ziel { return &d.Beep[2]; }},
    {HedField::LaunchPrg(2),    Kind::Switch, L25,  [](HedData& d) -> Ziel { return &d.LaunchPrg[2]; }},
    {HedField::PrgLine(2),     Kind::ProgramHarness, L25,  [](HedData& d) -> Ziel { return &d.PrgLine[2]; }},
    // unit, channel mode, start date and time
    {HedField::Celsius,         Kind::Switch, ALL, [](HedData& d) -> Ziel { return &d.Celsius; }},
    {HedField::KanalModus,      Kind::Channels,  ALL, [](HedData& d) -> Ziel { return &d.KanalModus; }},
    {HedField::Day,             Kind::Count,   ALL, [](HedData& d) -> Ziel { return &d.Day; }},
    {HedField::Month,           Kind::Count,   ALL, [](HedData& d) -> Ziel { return &d.Month; }},
    {HedField::Year,            Kind::Count,   ALL, [](HedData& d) -> Ziel { return &d.Year; }},
    {HedField::Std,             Kind::Count,   ALL, [](HedData& d) -> Ziel { return &d.Std; }},
    {HedField::Min,             Kind::Count,   ALL, [](HedData& d) -> Ziel { return &d.Min; }},
    // then the description, one line per item up to the end of the file
};
static_assert(sizeof kFields / sizeof kFields[0] == HedField::Count, "one row per header item");

// A number item taken as a whole number of 16 bits (halves to even).
bool whole16(double x, int& n) {
    if (!(x > -32768.5 && x < 32767.5)) return false;
    n = int(NumText::RoundEven(x));
    return n >= -32768 && n <= 32767;
}

// The value of one number item checked and converted as its kind says; false when the
// item does not fit its field (which ends the read).
bool store(const Field& f, double x, Layout layout, HedData& d) {
    const Ziel target = f.target(d);
    int n = 0;
    switch (f.kind) {
    case Kind::Degree:
        *std::get<double*>(target) = layout == L25 ? x / 10 : x;
        return true;
    case Kind::Seconds:
        *std::get<double*>(target) = x;
        return true;
    case Kind::Switch:
        *std::get<bool*>(target) = x != 0;
        return true;
    case Kind::Count:
        if (!whole16(x, n)) return false;
        *std::get<int*>(target) = n;
        return true;
    case Kind::Mode:
        if (!whole16(x, n) || n < 0 || n > 2) return false;  // the condition combos hold items 0 to 2
        *std::get<int*>(target) = n;
        return true;
    case Kind::Link:
        if (!whole16(x, n) || n < 0 || n > 1) return false;  // the link combos hold items 0 and 1
        *std::get<int*>(target) = n;
        return true;
    case Kind::Channels:
        if (!whole16(x, n)) return false;
        *std::get<int*>(target) = n > 2 ? 1 : n;
        return true;
    case Kind::ProgramHarness:
        break;
    }
    return false;
}

}  // namespace

HedReading parse(ItemReader& r, const HedData& start) {
    HedReading L;
    L.data = start;

    double first = 0;
    if (!r.readNumber(first)) return L;
    Layout layout = L10;
    L.version = 10;
    std::optional<double> readAloud = first;   // no marker: the first item already is the upper limit
    for (const Marker& m : kMarker) {
        if (first == m.item) {
            layout = m.layout;
            L.version = m.version;
            readAloud.reset();
        }
    }

    for (const Field& f : kFields) {
        if (!(f.layouts & layout)) continue;  // the layout does not have it: the record keeps its value
        if (f.kind == Kind::ProgramHarness) {
            QString text;
            if (!r.readText(text)) return L;
            *std::get<QString*>(f.target(L.data)) = text;
        } else {
            double x = 0;
            if (readAloud) {
                x = *readAloud;
                readAloud.reset();
            } else if (!r.readNumber(x)) {
                return L;
            }
            if (!store(f, x, layout, L.data)) return L;
        }
        L.readBack.set(size_t(f.no));
    }

    // The description: one line per item until a read fails, normally at the end of the file.
    QStringList lines;
    QString item;
    while (r.readText(item)) lines << item;
    L.data.Description = lines.join(QLatin1Char('\n'));
    L.descriptionRead = true;
    L.ok = true;
    return L;
}

}  // namespace HedFile
