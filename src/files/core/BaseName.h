#pragma once
// Names of a series' file pair. The user picks one path; the pair shares its base: the
// path up to and including the "." that starts the extension of the file name. The
// extensions are written in capitals ("HED", "DAT", "TAB", "TIM"); only the CSV export,
// made for other programs, has the usual "csv".

#include <QString>

namespace BaseName {

// A chosen path shorter than this counts as no path.
constexpr int MinPathLength = 3;

// True when the path is long enough to name a series.
bool IsPath(const QString& path);

// Base of a chosen path: up to and including the last "." of the file name. A dot in a
// folder name never counts, nor does the leading dot of a hidden name (".ofen"); a name
// without an extension gets "." appended. Empty for a path that counts as no path.
QString Base(const QString& path);

inline QString HedPath(const QString& base) { return base + QStringLiteral("HED"); }
inline QString DatPath(const QString& base) { return base + QStringLiteral("DAT"); }
inline QString TabPath(const QString& base) { return base + QStringLiteral("TAB"); }
inline QString TimPath(const QString& base) { return base + QStringLiteral("TIM"); }
inline QString CsvPath(const QString& base) { return base + QStringLiteral("csv"); }

// The existing file basis + ext, whatever the letter case of its extension: the exact
// spelling basis + ext when it exists, otherwise the first entry of the folder whose name
// matches ignoring the case of the extension. Empty when there is none.
QString Find(const QString& base, const QString& ext);

}  // namespace BaseName
