#include "files/core/BaseName.h"

#include <QDir>
#include <QFileInfo>

namespace BaseName {

bool IsPath(const QString& path) { return path.size() >= MinPathLength; }

QString Base(const QString& path) {
    if (!IsPath(path)) return QString();
    const int nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > nameStart) return path.left(dot + 1);
    return path + QLatin1Char('.');
}

QString Find(const QString& base, const QString& ext) {
    const QString exact = base + ext;
    const QFileInfo exactInfo(exact);
    if (exactInfo.exists() || exactInfo.isSymLink()) return exact;
    const int slash = base.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : base.left(slash));
    const QString stem = base.mid(slash + 1);    // the name up to and including its "."
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : entries) {
        if (name.size() == stem.size() + ext.size() && name.startsWith(stem) &&
            name.mid(stem.size()).compare(ext, Qt::CaseInsensitive) == 0)
            return base.left(slash + 1) + name;
    }
    return QString();
}

}  // namespace BaseName
