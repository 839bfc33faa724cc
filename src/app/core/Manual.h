#pragma once
// The user manual: the first "um*.pdf" in the program folder, opened with the desktop's
// viewer for PDF documents.

#include <QString>

struct Context;

// Name of the first file in the folder whose name starts with "um" and ends in ".pdf",
// letter case not significant; empty when there is none. Names are taken in sorted order.
QString FindManual(const QString& folder);

// Opens the manual, or tells the user why it cannot (boxes with the application's title).
void OpenManual(Context& ctx, const QString& programFolder);
