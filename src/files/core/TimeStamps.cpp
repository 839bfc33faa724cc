#include "files/core/TimeStamps.h"

#include "files/core/BaseName.h"
#include "files/core/WholeRecords.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace TimeStamps {

namespace {

constexpr int64_t kMsTag = 86400000;

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, and back.
int64_t tageAusDatum(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void datumAusTagen(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

bool schaltjahr(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int tageImMonat(int64_t y, int m) {
    static const int tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && schaltjahr(y) ? 29 : tage[m - 1];
}

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

void ziffern(char*& p, int64_t wert, int stellen) {
    for (int i = stellen - 1; i >= 0; --i) {
        p[i] = char('0' + wert % 10);
        wert /= 10;
    }
    p += stellen;
}

// Reads exactly n digits at s[pos]; false when one of them is no digit.
bool zahl(const char* s, qsizetype len, qsizetype pos, int n, int& wert) {
    if (pos + n > len) return false;
    wert = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        wert = wert * 10 + (c - '0');
    }
    return true;
}

bool zeichen(const char* s, qsizetype len, qsizetype pos, char c) { return pos < len && s[pos] == c; }

}  // namespace

Zeitpunkt ausDateTime(const QDateTime& t) { return {t.toMSecsSinceEpoch(), t.offsetFromUtc()}; }

Zeitpunkt ortsZeitpunkt(const QDateTime& t) {
    if (t.timeSpec() != Qt::UTC) return ausDateTime(t);
    const int64_t ms = t.toMSecsSinceEpoch();
    return {ms, lokalerOffset(ms)};
}

int lokalerOffset(int64_t msUtc) { return QDateTime::fromMSecsSinceEpoch(msUtc, Qt::LocalTime).offsetFromUtc(); }

int isoText(const Zeitpunkt& t, bool mitMs, char* buf) {
    const int64_t lokal = t.msUtc + int64_t(t.offsetSek) * 1000;
    const int64_t tage = floorDiv(lokal, kMsTag);
    int64_t ms = lokal - tage * kMsTag;
    int64_t y = 0;
    int m = 0, d = 0;
    datumAusTagen(tage, y, m, d);

    char* p = buf;
    if (y < 0) {
        *p++ = '-';
        y = -y;
    }
    ziffern(p, y, y > 9999 ? (y > 99999 ? 6 : 5) : 4);
    *p++ = '-';
    ziffern(p, m, 2);
    *p++ = '-';
    ziffern(p, d, 2);
    *p++ = 'T';
    ziffern(p, ms / 3600000, 2);
    ms %= 3600000;
    *p++ = ':';
    ziffern(p, ms / 60000, 2);
    ms %= 60000;
    *p++ = ':';
    ziffern(p, ms / 1000, 2);
    if (mitMs) {
        *p++ = '.';
        ziffern(p, ms % 1000, 3);
    }
    int off = t.offsetSek;
    *p++ = off < 0 ? '-' : '+';
    if (off < 0) off = -off;
    ziffern(p, (off / 3600) % 100, 2);
    *p++ = ':';
    ziffern(p, (off / 60) % 60, 2);
    return int(p - buf);
}

QByteArray isoText(const Zeitpunkt& t, bool mitMs) {
    char buf[kIsoChars];
    return QByteArray(buf, isoText(t, mitMs, buf));
}

QByteArray zeile(const QDateTime& t) { return isoText(ausDateTime(t), true) + "\r\n"; }

bool parseZeile(const char* s, qsizetype n, Zeitpunkt& out) {
    int jahr = 0, monat = 0, tag = 0, stunde = 0, minute = 0, sek = 0;
    if (!zahl(s, n, 0, 4, jahr) || !zeichen(s, n, 4, '-') || !zahl(s, n, 5, 2, monat) || !zeichen(s, n, 7, '-') ||
        !zahl(s, n, 8, 2, tag) || !zeichen(s, n, 10, 'T') || !zahl(s, n, 11, 2, stunde) || !zeichen(s, n, 13, ':') ||
        !zahl(s, n, 14, 2, minute) || !zeichen(s, n, 16, ':') || !zahl(s, n, 17, 2, sek))
        return false;
    if (monat < 1 || monat > 12 || tag < 1 || tag > tageImMonat(jahr, monat) || stunde > 23 || minute > 59 || sek > 59)
        return false;
    qsizetype pos = 19;
    int ms = 0;
    if (zeichen(s, n, pos, '.')) {
        ++pos;
        int stellen = 0;
        while (pos < n && s[pos] >= '0' && s[pos] <= '9') {
            if (stellen < 3) ms = ms * 10 + (s[pos] - '0');
            ++stellen;
            ++pos;
        }
        if (stellen == 0 || stellen > 9) return false;
        for (int i = stellen; i < 3; ++i) ms *= 10;
    }
    int offset = 0;
    if (zeichen(s, n, pos, 'Z')) {
        ++pos;
    } else if (zeichen(s, n, pos, '+') || zeichen(s, n, pos, '-')) {
        const bool minus = s[pos] == '-';
        int oh = 0, om = 0;
        if (!zahl(s, n, pos + 1, 2, oh) || !zeichen(s, n, pos + 3, ':') || !zahl(s, n, pos + 4, 2, om)) return false;
        if (oh > 23 || om > 59) return false;
        offset = (oh * 3600 + om * 60) * (minus ? -1 : 1);
        pos += 6;
    } else {
        return false;
    }
    if (pos != n) return false;
    const int64_t lokal = tageAusDatum(jahr, monat, tag) * kMsTag + ((stunde * 60 + minute) * 60 + sek) * int64_t(1000) + ms;
    out.msUtc = lokal - int64_t(offset) * 1000;
    out.offsetSek = offset;
    return true;
}

TimLesung lies(const QByteArray& bytes) {
    TimLesung L;
    L.ergebnis = TimLesung::Ergebnis::Gueltig;
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    L.zeiten.reserve(size_t(n / 31 + 1));
    auto ungueltig = [&L](const QString& grund) {
        L.ergebnis = TimLesung::Ergebnis::Ungueltig;
        L.zeiten.clear();
        L.grund = grund;
        return L;
    };
    qsizetype pos = 0;
    qsizetype nr = 0;
    while (pos < n) {
        ++nr;
        qsizetype ende = pos;
        while (ende < n && p[ende] != '\n') ++ende;
        qsizetype len = ende - pos;
        if (len > 0 && p[pos + len - 1] == '\r') --len;
        Zeitpunkt t;
        if (!parseZeile(p + pos, len, t))
            return ungueltig(QStringLiteral("Zeile %1 ist keine gültige Zeitangabe").arg(nr));
        if (!L.zeiten.empty() && t.msUtc < L.zeiten.back().msUtc)
            return ungueltig(QStringLiteral("Zeile %1 liegt zeitlich vor der Zeile davor").arg(nr));
        L.zeiten.push_back(t);
        pos = ende + 1;
    }
    return L;
}

TimLesung liesDatei(const QString& basisName) {
    const QString pfad = BaseName::Finde(basisName, QStringLiteral("TIM"));
    if (pfad.isEmpty()) return {};
    QFile f(pfad);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        TimLesung L;
        L.ergebnis = TimLesung::Ergebnis::Ungueltig;
        L.grund = QStringLiteral("die Datei ist nicht lesbar");
        return L;
    }
    return lies(bytes);
}

QString basisVonDat(const QString& datName) {
    const int slash = datName.lastIndexOf(QLatin1Char('/'));
    if (datName.size() - slash - 1 > 4 && datName.endsWith(QLatin1String(".DAT"), Qt::CaseInsensitive))
        return datName.left(datName.size() - 3);
    return BaseName::Basis(datName);
}

bool entfernen(const QString& basisName) {
    const QString pfad = BaseName::Finde(basisName, QStringLiteral("TIM"));
    if (pfad.isEmpty()) return true;
    if (QFile::remove(pfad)) return true;
    // A folder that lets no file be removed may still let the file be emptied.
    return ::truncate(QFile::encodeName(pfad).constData(), 0) == 0;
}

}  // namespace TimeStamps

TimDatei::~TimDatei() { close(); }

void TimDatei::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int TimDatei::open(const QString& basisName, Modus modus) {
    close();
    if (basisName.isEmpty()) return -1;
    const QString gefunden = BaseName::Finde(basisName, QStringLiteral("TIM"));
    pfad_ = gefunden.isEmpty() ? BaseName::TimPfad(basisName) : gefunden;
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    if (modus == Neu) flags |= O_TRUNC;
    fd_ = WholeRecords::oeffnen(QFile::encodeName(pfad_), flags);
    if (fd_ < 0) return -1;
    modusBeimOeffnen_ = WholeRecords::modus(fd_);
    return 0;
}

int TimDatei::schreibe(const QDateTime& t) {
    if (fd_ < 0 || !t.isValid()) return -1;
    off_t vorher = -1;
    return WholeRecords::anhaengenGesichert(fd_, TimeStamps::zeile(t), modusBeimOeffnen_, vorher) ? 0 : -1;
}
