#pragma once
// The value table of a series written to a text file beside its pair (BasisName + "TAB"):
// head lines, then one row per sample of the chosen range, Windows-1252 with CR LF.

#include <QString>

struct Context;
class SeriesFiles;
class Statistics;

// The table export as the range dialog starts it.
class TableExport {
public:
    virtual ~TableExport() = default;
    virtual void ExportTabelle() = 0;
};

// What the export takes from the main window's fields.
struct ExportFields {
    QString descr;    // description, its own line breaks included
    QString std;      // start hour
    QString min;      // start minute
};

// Writes the table of samples ErsterWert..LetzterWert. datOpen tells whether the range
// dialog could open the values file. Closes the values file; reports 34 when done and
// 17 on failure. Returns 0 = done, -1 = failed.
int ExportTabelle(Context& ctx, SeriesFiles& files, Statistics& statistics, const ExportFields& fields,
                  bool datOpen);
