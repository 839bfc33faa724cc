#pragma once
// Series on disk turned into CSV files without a window (tkv-convert and its benchmark):
// finding the series a path names, loading it with the program's own readers
// (HedFile::parse, ValuesFile::LoadValues, TimeStamps::liesDatei) and writing the CSV of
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
struct Fundstelle {
    QString basis;
    QString hed;
    QString dat;
};

// One path of the command line: a series named by its header, its values file (any
// letter case of "HED" / "DAT") or its basis ("ofen1" or "ofen1."); a folder gives every
// series in it (by name). False with a German reason when the path names none.
bool finde(const QString& pfad, QList<Fundstelle>& serien, QString& fehler);

struct Serie {
    Fundstelle ort;
    HedDaten kopf;                    // as HedFile::parse read it
    std::unique_ptr<V> v;             // the shared variables of the loaded series (Werte, MessZaehler, statistics)
    TimeStamps::TimLesung tim;
};

// Reads header, values and TIM file. False with a German reason when the header is
// missing, unreadable or damaged (the catalogue's message 10) or the values file is missing.
bool laden(const Fundstelle& ort, Serie& serie, QString& fehler);

// Path of the CSV of a series: <name>.csv beside it, or in ausgabeOrdner when given.
QString csvPfad(const Fundstelle& ort, const QString& ausgabeOrdner);

struct Ergebnis {
    bool ok = false;
    QString csvPfad;
    int anzahl = 0;               // rows written
    qint64 bytes = 0;             // size of the CSV
    bool zeitenAusTim = false;
    QString hinweis;              // notice of CsvExport (times computed though a TIM file was there)
    QString fehler;               // German reason when not ok
    bool gibtEsSchon = false;     // not ok because the CSV exists and may not be replaced
};

// Loads the series and writes its CSV. An existing CSV is replaced only with ueberschreiben
// (then through a temporary file, so a failure leaves the old one whole); without it an
// existing file (or link) of that name is never touched.
Ergebnis konvertiere(const Fundstelle& ort, const QString& ausgabeOrdner, bool ueberschreiben);

// "Export als CSV": the open series as the program holds it (start date and time,
// interval, unit and channel mode of the shared variables; the values as its values file
// holds them, loaded apart so the curve and the statistics stay as they are) written to
// `ziel`, replacing a file of that name only when complete.
Ergebnis exportiere(const V& serie, const QString& ziel);

}  // namespace CsvConvert
