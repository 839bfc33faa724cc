#include "app/core/Manual.h"

#include "base/core/Context.h"
#include "app/core/ProgramFiles.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>

QString FindManual(const QString& folder) {
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("um"), Qt::CaseInsensitive) && name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
            && name.size() >= 6)
            return name;
    }
    return QString();
}

QString FindManualPath(const QString& programFolder) {
    for (const QString& folder : ProgramFileFolders(programFolder))
        if (const QString name = FindManual(folder); !name.isEmpty()) return QDir(folder).filePath(name);
    return QString();
}

void OpenManual(Context& ctx, const QString& programFolder) {
    const QString path = FindManualPath(programFolder);
    if (path.isEmpty()) {
        ctx.dialogs.messageBox(MsgIcon::None, AppTitle, QCoreApplication::translate("Manual", "kein Handbuch ('um_xxx.pdf') gefunden"), MsgButtons::Ok);
        return;
    }
    if (!ctx.shell.openDocument(path))
        ctx.dialogs.messageBox(MsgIcon::None, AppTitle, QCoreApplication::translate("Manual", "Fehler beim Aufruf...der Acrobat Reader muss installiert sein"),
                               MsgButtons::Ok);
}
