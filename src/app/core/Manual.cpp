#include "app/core/Manual.h"

#include "app/core/Context.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"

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

void OpenManual(Context& ctx, const QString& programFolder) {
    const QString name = FindManual(programFolder);
    if (name.isEmpty()) {
        ctx.dialogs.messageBox(MsgIcon::None, AppTitle, QStringLiteral("kein Handbuch ('um_xxx.pdf') gefunden"), MsgButtons::Ok);
        return;
    }
    if (!ctx.shell.openDocument(QDir(programFolder).filePath(name)))
        ctx.dialogs.messageBox(MsgIcon::None, AppTitle, QStringLiteral("Fehler beim Aufruf...der Acrobat Reader muss installiert sein"),
                               MsgButtons::Ok);
}
