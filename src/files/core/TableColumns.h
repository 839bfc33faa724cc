#pragma once
// The columns of the value table, as the export writes it and the table print prints it.

#include <QString>

// s right-aligned in w characters: the last w characters of 60 blanks followed by s
// (cut on the left when longer than w).
inline QString PadLeft(const QString& s, int w) {
    if (w <= 0) return QString();
    const QString padded = QString(60, QLatin1Char(' ')) + s;
    return padded.right(w);
}

// A column field; a text wider than its column is written whole (the row grows) rather
// than losing its leading digits.
inline QString TableField(const QString& s, int w) { return s.size() > w ? s : PadLeft(s, w); }
