#include "app/forms/Logo.h"

#include "app/core/LogoFit.h"

#include <QDir>
#include <QLabel>

QString FindFileNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (dir.exists(name)) return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return QString();
}

QPixmap LoadPicture(const QString& folder, const QString& name) {
    const QString path = FindFileNoCase(folder, name);
    QPixmap p;
    if (!path.isEmpty()) p.load(path);
    return p;
}

QPixmap LoadLogo(const QString& folder) {
    QPixmap p = LoadPicture(folder, QStringLiteral("OEMlogo.jpg"));
    if (p.isNull()) p = LoadPicture(folder, QStringLiteral("KLlogo.wmf"));
    return p;
}

void FitLogoInto(QLabel* image, const QRect& box, const QPixmap& picture) {
    if (!image) return;
    image->setScaledContents(false);
    if (picture.isNull()) {
        image->clear();
        image->setGeometry(box);
        return;
    }
    const QRectF fitted = FitLogo(QRectF(box), picture.deviceIndependentSize());
    image->setPixmap(picture);
    image->setGeometry(fitted.toRect());
    image->setScaledContents(true);
    image->update();
}
