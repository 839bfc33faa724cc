#pragma once
// The user manual: the first "um*.pdf" in the program folder (or, for an installed
// program, in its share folder, see ProgramFiles.h), opened with the desktop's viewer for
// PDF documents.

#include <QString>

struct Context;

// Name of the first file in the folder whose name starts with "um" and ends in ".pdf",
// letter case not significant; empty when there is none. Names are taken in sorted order.
QString FindManual(const QString& folder);

// Full path of the manual in the first of the program's folders that holds one; empty
// when none does.
QString FindManualPath(const QString& programFolder);

// Opens the manual, or tells the user why it cannot (boxes with the application's title).
void OpenManual(Context& ctx, const QString& programFolder);
