#pragma once
// The value table of a series written to a text file beside its pair (BasisName + "TAB"):
// head lines, then one row per sample of the chosen range, Windows-1252 with CR LF.

#include <QString>

struct Context;

// s right-aligned in w characters: the last w characters of 60 blanks followed by s
// (cut on the left when longer than w).
QString PadLeft(const QString& s, int w);

// What the export takes from the main window's fields.
struct ExportFelder {
    QString beschr;   // description, its own line breaks included
    QString std;      // start hour
    QString min;      // start minute
};

// Writes the table of samples ErsterWert..LetzterWert. datOffen tells whether the range
// dialog could open the values file. Closes the values file; reports 34 when done and
// 17 on failure. Returns 0 = done, -1 = failed.
int ExportTabelle(Context& ctx, const ExportFelder& felder, bool datOffen);
