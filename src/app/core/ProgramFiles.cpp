#include "app/core/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

#ifndef TKV_SHARE_REL
#define TKV_SHARE_REL "../share/tkv"
#endif

QStringList ProgramFileFolders(const QString& programFolder) {
    QStringList folders{programFolder};
    const QString share = QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(TKV_SHARE_REL)));
    if (share != QDir::cleanPath(programFolder)) folders << share;
    return folders;
}

QString FindFileNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (dir.exists(name) && QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return QString();
}

QString FindProgramFile(const QString& programFolder, const QString& name) {
    for (const QString& folder : ProgramFileFolders(programFolder))
        if (QString path = FindFileNoCase(folder, name); !path.isEmpty()) return path;
    return QString();
}
