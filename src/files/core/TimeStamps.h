#pragma once
// The time-stamp file of a series ("TIM"), beside its header and values files: one line per
// complete measurement holding the wall-clock time the measurement was taken, as ISO 8601
// local time with milliseconds and UTC offset, CR LF:
//
//     2026-12-16T11:19:55.120+01:00
//
// Line n belongs to sample n of the values file. The offset makes the times unambiguous
// across the changes of summer time, so they never go backwards in a file that is whole.
// The values file alone still describes the series; a TIM file only adds the true times.
// Whenever the values file is emptied (DatNeu, DatNeuFragen) its TIM file is removed.
//
// Writing (for the run engine): open the writer when the run opens the values file for
// appending, call TimFile::writeFile once for each complete measurement right after its
// value records are written, close it when the run ends (ValuesFile::writeRecordedValue does
// both writes as one unit and takes the values back out when the line fails):
//
//     TimFile tim;
//     tim.open(v.BasisName, TimFile::Append);
//     ...  tim.writeFile(QDateTime::currentDateTime());  ...
//     tim.close();
//
// A memory download has no true times and writes no lines; the CSV export then notices
// that the TIM file does not fit and computes the times.
//
// Save As takes the times along: when BaseName::Find(oldBase, "TIM") names a file,
// CopyFile (FileCommands.h) copies it to BaseName::TimPath(newBase).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace TimeStamps {

// A point in time as a TIM line holds it: milliseconds since 1970-01-01 UTC and the
// offset of the local time from UTC in seconds (3600 for +01:00).
struct Moment {
    int64_t msUtc = 0;
    int offsetSec = 0;
    bool operator==(const Moment& o) const { return msUtc == o.msUtc && offsetSec == o.offsetSec; }
};

Moment fromDateTime(const QDateTime& t);
// The same with the local offset, also for a time kept in UTC (the readings are stamped in
// UTC so that a record costs no time-zone look-up): as the time-stamp file would show it.
Moment localMoment(const QDateTime& t);

// The offset of the system's local time from UTC at the instant msUtc, in seconds.
int localOffset(int64_t msUtc);

// "2026-12-16T11:19:55.120+01:00" (withMs) or "2026-12-16T11:19:55+01:00"; an offset of
// zero is written "+00:00".
QByteArray isoText(const Moment& t, bool withMs = true);
// The same into buf, which holds at least kIsoChars bytes; returns the number of bytes.
constexpr int kIsoChars = 48;
int isoText(const Moment& t, bool withMs, char* buf);

// One line of the file: isoText with milliseconds, CR LF.
QByteArray line(const QDateTime& t);

// One line without its line end: "YYYY-MM-DDThh:mm:ss", optionally "." and 1 to 9
// digits of the second (milliseconds are kept), then "Z" or "+hh:mm" / "-hh:mm". False
// for anything else, a day the calendar does not have included.
bool parseLine(const char* text, qsizetype length, Moment& out);

struct TimReading {
    enum class Result {
        NoFile,       // no TIM file beside the series: nothing to say
        Valid,        // every line a time, never going backwards
        Invalid,      // unreadable, a line that is no time, or a time earlier than the one before
    };
    Result result = Result::NoFile;
    std::vector<Moment> times;       // only when Valid
    QString reason;                  // short German reason when Invalid
};

// Checks the content of a TIM file. Lines end with LF or CR LF; the last line may lack
// its line end. An empty file is valid and holds no times.
TimReading read(const QByteArray& bytes);

// The TIM file beside the series basis (any letter case of its extension); NoFile
// when there is none.
TimReading readFile(const QString& basisName);

// Basis of the series whose values file is datName: datName without its "DAT" extension
// (any letter case), else the base of the path as BaseName::Base makes it.
QString baseOfDat(const QString& datName);

// Removes the TIM file beside the series basis (any letter case of its extension), or
// empties it when it cannot be removed. True when no TIM file is left with content.
bool removeFile(const QString& basisName);

}  // namespace TimeStamps

// The open TIM file of a running measurement. Results as DatFile: 0 = done, -1 = failed.
class TimFile {
public:
    enum Mode { Append, New };

    TimFile() = default;
    ~TimFile();
    TimFile(const TimFile&) = delete;
    TimFile& operator=(const TimFile&) = delete;

    // Opens basisName + "TIM" (or the existing file of another letter case) for
    // appending, creating it when missing; New empties it first. Closes what was open.
    int open(const QString& basisName, Mode mode);

    // Appends the line of t with one write() and syncs it to the disk before returning,
    // so a crash leaves whole lines only; a line that could be written only in part is
    // taken back out. -1 when nothing is open, the line cannot be written whole and synced,
    // or the file was removed or made read-only while open (the line is cut off again).
    int writeFile(const QDateTime& t);

    void close();
    bool isOpen() const { return fd_ >= 0; }
    // The path opened last.
    QString path() const { return path_; }

private:
    int fd_ = -1;
    mode_t modeOnOpen_ = 0;
    QString path_;
};
