#include "files/core/HedFile.h"

#include "app/core/DateValue.h"
#include "app/core/NumText.h"
#include "app/core/V.h"
#include "files/core/ItemReader.h"
#include "platform/TextCodec.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HedFile {

namespace {

const QByteArray kCrLf("\r\n");

QByteArray zahl(double x, int digits) { return NumText::Pattern(x, digits).toLatin1(); }
QByteArray bool16(bool b) { return b ? QByteArray("-1") : QByteArray("0"); }

// Writes all bytes, going on after interrupted or partial writes.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

void syncFolder(const QByteArray& nativePath) {
    const QByteArray dir = QFile::encodeName(QFileInfo(QFile::decodeName(nativePath)).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool isScaled(int feld) {
    if (feld == HedFeld::ObereGrenze || feld == HedFeld::UntereGrenze) return true;
    for (int e = 0; e < 6; ++e)
        if (feld == HedFeld::Schwelle(e)) return true;
    return false;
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
    zeile(zahl(d.IntervallZeit, 5));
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
    if (fd < 0) return -1;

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
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.constData(), native.constData()) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.constData());
        return -1;
    }
    syncFolder(native);
    return 0;
}

bool datumGueltig(int tag, int monat, int jahr) {
    return jahr >= 1994 && jahr <= 2100 && QDate::isValid(jahr, monat, tag);
}

HedLesung parse(ItemReader& r, const HedDaten& start) {
    HedLesung L;
    L.daten = start;
    HedDaten& d = L.daten;

    double first = 0;
    if (!r.readNumber(first)) return L;
    int feld = 0;
    if (first == -2500 || first == -2100) {
        L.version = first == -2500 ? 25 : 21;
    } else if (first == -2000) {
        L.version = 20;
    } else {
        L.version = 10;
        d.ObereGrenze = first;  // no marker: the first item already is the upper limit
        L.gelesen.set(HedFeld::ObereGrenze);
        feld = 1;
    }
    const bool scaled = L.version >= 21;

    for (; feld < HedFeld::Anzahl; ++feld) {
        const bool watch = feld >= HedFeld::Schwelle(4) && feld <= HedFeld::PrgZeile(2);
        const int inBlock = (feld - 4) % 8;
        const bool action = feld >= 4 && feld < HedFeld::Celsius && inBlock >= 5;
        if (L.version <= 20 && watch) continue;
        if (L.version <= 10 && action) continue;

        if (feld >= 4 && feld < HedFeld::Celsius && inBlock == 7) {  // program command line
            QString text;
            if (!r.readText(text)) return L;
            d.PrgZeile[(feld - 4) / 8] = text;
            L.gelesen.set(feld);
            continue;
        }

        double x = 0;
        if (!r.readNumber(x)) return L;
        if (feld == HedFeld::ObereGrenze || feld == HedFeld::UntereGrenze || isScaled(feld) ||
            feld == HedFeld::IntervallZeit) {
            const double value = scaled && isScaled(feld) ? x / 10 : x;
            if (feld == HedFeld::ObereGrenze) d.ObereGrenze = value;
            else if (feld == HedFeld::UntereGrenze) d.UntereGrenze = value;
            else if (feld == HedFeld::IntervallZeit) d.IntervallZeit = value;
            else d.Schwelle[2 * ((feld - 4) / 8) + (inBlock / 2)] = value;
            L.gelesen.set(feld);
            continue;
        }
        if (feld >= 4 && feld < HedFeld::Celsius && (inBlock == 5 || inBlock == 6)) {
            const int k = (feld - 4) / 8;
            (inBlock == 5 ? d.Hupe : d.LaunchPrg)[k] = x != 0;
            L.gelesen.set(feld);
            continue;
        }
        if (feld == HedFeld::Celsius) {
            d.Celsius = x != 0;
            L.gelesen.set(feld);
            continue;
        }
        // The rest are whole numbers of 16 bits.
        if (!(x > -32768.5 && x < 32767.5)) return L;
        const int n = int(NumText::RoundEven(x));
        if (n < -32768 || n > 32767) return L;
        if (feld == HedFeld::AnzMesswerte) {
            d.AnzMesswerte = n;
        } else if (feld >= 4 && feld < HedFeld::Celsius && (inBlock == 1 || inBlock == 3)) {
            if (n < 0 || n > 2) return L;  // the condition combos hold items 0 to 2
            d.TriggerModus[2 * ((feld - 4) / 8) + (inBlock / 2)] = n;
        } else if (feld >= 4 && feld < HedFeld::Celsius && inBlock == 4) {
            if (n < 0 || n > 1) return L;  // the link combos hold items 0 and 1
            d.Verknuepfung[(feld - 4) / 8] = n;
        } else if (feld == HedFeld::KanalModus) {
            d.KanalModus = n > 2 ? 1 : n;
        } else if (feld == HedFeld::Tag) {
            d.Tag = n;
        } else if (feld == HedFeld::Monat) {
            d.Monat = n;
        } else if (feld == HedFeld::Jahr) {
            d.Jahr = n;
        } else if (feld == HedFeld::Std) {
            d.Std = n;
        } else if (feld == HedFeld::Min) {
            d.Min = n;
        }
        L.gelesen.set(feld);
    }

    // The description: one line per item until a read fails, normally at the end of the file.
    QStringList lines;
    QString item;
    while (r.readText(item)) lines << item;
    d.Beschreibung = lines.join(QLatin1Char('\n'));
    L.beschreibungGelesen = true;
    L.ok = true;
    return L;
}

}  // namespace HedFile
