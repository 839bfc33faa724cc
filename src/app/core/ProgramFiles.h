#pragma once
// The program's own files (the logos, the manual) lie in the program's own folder or,
// for an installed program, in the share folder of its installation: <prefix>/share/tkv
// beside <prefix>/bin. The program's own folder is looked at first.

#include <QString>
#include <QStringList>

// The folders looked at, in order: the program folder, then its installation's share folder.
QStringList ProgramFileFolders(const QString& programFolder);

// Full path of a file in the folder whose name equals `name` ignoring letter case, as on
// the system the files come from; empty when there is none.
QString FindFileNoCase(const QString& folder, const QString& name);

// Full path of the program file `name` (letter case not significant) in the first of the
// ProgramFileFolders that holds it; empty when none does.
QString FindProgramFile(const QString& programFolder, const QString& name);
