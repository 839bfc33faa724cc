#include "files/core/TimeStamps.h"

#include "files/core/BaseName.h"
#include "files/core/WholeRecords.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace TimeStamps {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, and back.
int64_t daysFromDate(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void dateFromDays(int64_t z, int64_t& y, int& m, int& d) {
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

bool leapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int64_t y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

void digits(char*& p, int64_t wert, int places) {
    for (int i = places - 1; i >= 0; --i) {
        p[i] = char('0' + wert % 10);
        wert /= 10;
    }
    p += places;
}

// Reads exactly n digits at s[pos]; false when one of them is no digit.
bool number(const char* s, qsizetype len, qsizetype pos, int n, int& wert) {
    if (pos + n > len) return false;
    wert = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        wert = wert * 10 + (c - '0');
    }
    return true;
}

bool chars(const char* s, qsizetype len, qsizetype pos, char c) { return pos < len && s[pos] == c; }

}  // namespace

Moment fromDateTime(const QDateTime& t) { return {t.toMSecsSinceEpoch(), t.offsetFromUtc()}; }

Moment localMoment(const QDateTime& t) {
    if (t.timeSpec() != Qt::UTC) return fromDateTime(t);
    const int64_t ms = t.toMSecsSinceEpoch();
    return {ms, localOffset(ms)};
}

int localOffset(int64_t msUtc) { return QDateTime::fromMSecsSinceEpoch(msUtc, Qt::LocalTime).offsetFromUtc(); }

int isoText(const Moment& t, bool withMs, char* buf) {
    const int64_t local = t.msUtc + int64_t(t.offsetSec) * 1000;
    const int64_t days = floorDiv(local, kMsPerDay);
    int64_t ms = local - days * kMsPerDay;
    int64_t y = 0;
    int m = 0, d = 0;
    dateFromDays(days, y, m, d);

    char* p = buf;
    if (y < 0) {
        *p++ = '-';
        y = -y;
    }
    digits(p, y, y > 9999 ? (y > 99999 ? 6 : 5) : 4);
    *p++ = '-';
    digits(p, m, 2);
    *p++ = '-';
    digits(p, d, 2);
    *p++ = 'T';
    digits(p, ms / 3600000, 2);
    ms %= 3600000;
    *p++ = ':';
    digits(p, ms / 60000, 2);
    ms %= 60000;
    *p++ = ':';
    digits(p, ms / 1000, 2);
    if (withMs) {
        *p++ = '.';
        digits(p, ms % 1000, 3);
    }
    int off = t.offsetSec;
    *p++ = off < 0 ? '-' : '+';
    if (off < 0) off = -off;
    digits(p, (off / 3600) % 100, 2);
    *p++ = ':';
    digits(p, (off / 60) % 60, 2);
    return int(p - buf);
}

QByteArray isoText(const Moment& t, bool withMs) {
    char buf[kIsoChars];
    return QByteArray(buf, isoText(t, withMs, buf));
}

QByteArray line(const QDateTime& t) { return isoText(fromDateTime(t), true) + "\r\n"; }

bool parseLine(const char* s, qsizetype n, Moment& out) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, sec = 0;
    if (!number(s, n, 0, 4, year) || !chars(s, n, 4, '-') || !number(s, n, 5, 2, month) || !chars(s, n, 7, '-') ||
        !number(s, n, 8, 2, day) || !chars(s, n, 10, 'T') || !number(s, n, 11, 2, hour) || !chars(s, n, 13, ':') ||
        !number(s, n, 14, 2, minute) || !chars(s, n, 16, ':') || !number(s, n, 17, 2, sec))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 || sec > 59)
        return false;
    qsizetype pos = 19;
    int ms = 0;
    if (chars(s, n, pos, '.')) {
        ++pos;
        int places = 0;
        while (pos < n && s[pos] >= '0' && s[pos] <= '9') {
            if (places < 3) ms = ms * 10 + (s[pos] - '0');
            ++places;
            ++pos;
        }
        if (places == 0 || places > 9) return false;
        for (int i = places; i < 3; ++i) ms *= 10;
    }
    int offset = 0;
    if (chars(s, n, pos, 'Z')) {
        ++pos;
    } else if (chars(s, n, pos, '+') || chars(s, n, pos, '-')) {
        const bool minus = s[pos] == '-';
        int oh = 0, om = 0;
        if (!number(s, n, pos + 1, 2, oh) || !chars(s, n, pos + 3, ':') || !number(s, n, pos + 4, 2, om)) return false;
        if (oh > 23 || om > 59) return false;
        offset = (oh * 3600 + om * 60) * (minus ? -1 : 1);
        pos += 6;
    } else {
        return false;
    }
    if (pos != n) return false;
    const int64_t local = daysFromDate(year, month, day) * kMsPerDay + ((hour * 60 + minute) * 60 + sec) * int64_t(1000) + ms;
    out.msUtc = local - int64_t(offset) * 1000;
    out.offsetSec = offset;
    return true;
}

TimReading read(const QByteArray& bytes) {
    TimReading L;
    L.result = TimReading::Result::Valid;
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    L.times.reserve(size_t(n / 31 + 1));
    auto invalid = [&L](const QString& reason) {
        L.result = TimReading::Result::Invalid;
        L.times.clear();
        L.reason = reason;
        return L;
    };
    qsizetype pos = 0;
    qsizetype no = 0;
    while (pos < n) {
        ++no;
        qsizetype end = pos;
        while (end < n && p[end] != '\n') ++end;
        qsizetype len = end - pos;
        if (len > 0 && p[pos + len - 1] == '\r') --len;
        Moment t;
        if (!parseLine(p + pos, len, t))
            return invalid(QCoreApplication::translate("TimeStamps", "Zeile %1 ist keine gültige Zeitangabe").arg(no));
        if (!L.times.empty() && t.msUtc < L.times.back().msUtc)
            return invalid(QCoreApplication::translate("TimeStamps", "Zeile %1 liegt zeitlich vor der Zeile davor").arg(no));
        L.times.push_back(t);
        pos = end + 1;
    }
    return L;
}

TimReading readFile(const QString& basisName) {
    const QString path = BaseName::Find(basisName, QStringLiteral("TIM"));
    if (path.isEmpty()) return {};
    QFile f(path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        TimReading L;
        L.result = TimReading::Result::Invalid;
        L.reason = QCoreApplication::translate("TimeStamps", "die Datei ist nicht lesbar");
        return L;
    }
    return read(bytes);
}

QString baseOfDat(const QString& datName) {
    const int slash = datName.lastIndexOf(QLatin1Char('/'));
    if (datName.size() - slash - 1 > 4 && datName.endsWith(QLatin1String(".DAT"), Qt::CaseInsensitive))
        return datName.left(datName.size() - 3);
    return BaseName::Base(datName);
}

bool removeFile(const QString& basisName) {
    const QString path = BaseName::Find(basisName, QStringLiteral("TIM"));
    if (path.isEmpty()) return true;
    if (QFile::remove(path)) return true;
    // A folder that lets no file be removed may still let the file be emptied.
    return ::truncate(QFile::encodeName(path).constData(), 0) == 0;
}

}  // namespace TimeStamps

TimFile::~TimFile() { close(); }

void TimFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int TimFile::open(const QString& basisName, Mode mode) {
    close();
    if (basisName.isEmpty()) return -1;
    const QString found = BaseName::Find(basisName, QStringLiteral("TIM"));
    path_ = found.isEmpty() ? BaseName::TimPath(basisName) : found;
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    if (mode == New) flags |= O_TRUNC;
    fd_ = WholeRecords::openFile(QFile::encodeName(path_), flags);
    if (fd_ < 0) return -1;
    modeOnOpen_ = WholeRecords::mode(fd_);
    return 0;
}

int TimFile::writeFile(const QDateTime& t) {
    if (fd_ < 0 || !t.isValid()) return -1;
    off_t before = -1;
    return WholeRecords::appendSaved(fd_, TimeStamps::line(t), modeOnOpen_, before) ? 0 : -1;
}
