#pragma once
// Series on disk turned into CSV files without a window (tkv-convert and its benchmark):
// finding the series a path names, loading it with the program's own readers
// (HedFile::parse, ValuesFile::LoadValues, TimeStamps::readFile) and writing the CSV of
// CsvExport beside it or into another folder. Failures come back as short German texts
// of the form "<path>: <reason>".

#include "base/core/V.h"
#include "files/core/HedFile.h"
#include "files/core/TimeStamps.h"

#include <QList>
#include <QString>
#include <memory>

namespace CsvConvert {

// A series found on disk: its basis (path up to and including the ".") and the existing
// spellings of its header and values files (empty when missing).
struct Location {
    QString base;
    QString hed;
    QString dat;
};

// One path of the command line: a series named by its header, its values file (any
// letter case of "HED" / "DAT") or its basis ("ofen1" or "ofen1."); a folder gives every
// series in it (by name). False with a German reason when the path names none.
bool find(const QString& path, QList<Location>& seriesList, QString& error);

struct Series {
    Location site;
    HedData header;                   // as HedFile::parse read it
    std::unique_ptr<V> v;             // the shared variables of the loaded series (Werte, MessZaehler, statistics)
    TimeStamps::TimReading tim;
};

// Reads header, values and TIM file. False with a German reason when the header is
// missing, unreadable or damaged (the catalogue's message 10) or the values file is missing.
bool load(const Location& site, Series& series, QString& error);

// Path of the CSV of a series: <name>.csv beside it, or in outputFolder when given.
QString csvPath(const Location& site, const QString& outputFolder);

struct Result {
    bool ok = false;
    QString csvPath;
    int count = 0;                // rows written
    qint64 bytes = 0;             // size of the CSV
    bool timesFromTim = false;
    QString hint;                 // notice of CsvExport (times computed though a TIM file was there)
    QString error;                // German reason when not ok
    bool alreadyExists = false;   // not ok because the CSV exists and may not be replaced
};

// Loads the series and writes its CSV. An existing CSV is replaced only with ueberschreiben
// (then through a temporary file, so a failure leaves the old one whole); without it an
// existing file (or link) of that name is never touched.
Result convert(const Location& site, const QString& outputFolder, bool overwrite);

// "Export als CSV": the open series as the program holds it (start date and time,
// interval, unit and channel mode of the shared variables; the values as its values file
// holds them, loaded apart so the curve and the statistics stay as they are) written to
// `target`, replacing a file of that name only when complete.
Result exportCsv(const V& series, const QString& target);

}  // namespace CsvConvert
