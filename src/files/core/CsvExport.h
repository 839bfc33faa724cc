#pragma once
// A series as CSV for other programs (spreadsheets, scripts): UTF-8 without byte order
// mark, comma separated, lines ending with CR LF, fields quoted as RFC 4180 says (only
// fields holding a comma, a double quote, CR or LF, with the quote doubled).
//
//     Zeit,Nr,Kanal 1 (°C),Kanal 2 (°C)
//     2026-12-16T11:19:55.120+01:00,1,20.5,21
//     2026-12-16T11:20:05.118+01:00,2,20.75,
//
// One row per complete measurement: its time, its number counted from 1, the value of
// Kanal 1 and of Kanal 2 with "." as decimal point as the values file holds it (empty
// where the channel has no value). "°F" in the head for a Fahrenheit series.
//
// The times are the true ones of the TIM file when it holds exactly one valid line per
// measurement (ISO 8601 with milliseconds and UTC offset, as written). Otherwise they are
// computed from the start date and time of the header and the interval as the run engine
// keeps it, in the local time of this computer with its UTC offset and without fraction
// of the second (with milliseconds only when the interval itself has a fraction); when a
// TIM file was there but did not fit, the result carries a one-line notice saying so.
//
// For the "Export als CSV" command: load the values (ValuesFile::LoadValues), then
//     CsvExport::build(CsvExport::SeriesFromV(v), TimeStamps::readFile(v.BasisName))
// and write .csv beside the series (BaseName::CsvPath). tkv-convert does the same.

#include "files/core/TimeStamps.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct V;

namespace CsvExport {

struct Series {
    double startDatumZeit = 0;   // start date and time of the header, a platform date value
    double intervallZeit = 0;    // interval of the header in seconds
    const std::vector<std::vector<double>>* values = nullptr;  // Werte[slot][sample] as loaded; slots 0 and 1
    int count = 0;               // number of complete measurements (MessZaehler)
    bool celsius = true;
};

// The series as the shared variables hold it after LoadValues.
Series SeriesFromV(const V& v);

struct Result {
    QByteArray csv;
    bool timesFromTim = false;   // the times are the TIM file's
    QString hint;                // one German line when a TIM file was there but did not fit; else empty
};

Result build(const Series& series, const TimeStamps::TimReading& tim);

// The head line, CR LF included.
QByteArray headerLine(bool celsius);

// One field as RFC 4180 writes it: quoted (quotes doubled) when it holds a comma, a
// double quote, CR or LF; else as it stands. UTF-8.
QByteArray field(const QString& text);

// Milliseconds between two measurements as the run engine spaces them for an interval
// in seconds (below 60 s to the millisecond, at least 100 ms; from 60 s on whole minutes
// and whole seconds).
int64_t gapMs(double intervallZeit);

}  // namespace CsvExport
