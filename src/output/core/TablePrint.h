#pragma once
// The value table printed onto a drawing surface: description, recording date, column
// heads, then one line per measurement of the range in character columns of the font. A
// table that goes on on the next page repeats its column head there.

#include "output/core/TableText.h"

class Surface;

struct TablePrintInput {
    TableTextInput table;     // values, range, times and regional format
    QString descr;            // description, lines separated by CR LF
    double startDatumZeit = 0;
    QString einheitText;      // " °C" or " °F"
};

void PrintTabelle(Surface& s, const TablePrintInput& in);

// The lines of a description separated by CR LF (a lone LF too); the last line counts
// also without a line break, an empty text has no line.
QStringList DescriptionLines(const QString& descr);
