#include "app/forms/Logo.h"

#include "app/core/LogoFit.h"
#include "app/core/ProgramFiles.h"

#include <QLabel>

QPixmap LoadPicture(const QString& folder, const QString& name) {
    const QString path = FindProgramFile(folder, name);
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
