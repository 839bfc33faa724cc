#include "app/forms/FrmInfo.h"

#include "app/core/ProgramFiles.h"
#include "base/core/Version.h"
#include "base/forms/FrmMain.h"
#include "app/forms/Logo.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {
// A small neutral picture: a thermometer beside a rising curve.
QPixmap drawPicture1(const QSize& size) {
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width(), h = size.height();
    p.setPen(QPen(Qt::darkGray, 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(w * 0.12, h * 0.1, w * 0.16, h * 0.62), w * 0.08, w * 0.08);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QPointF(w * 0.2, h * 0.78), w * 0.13, w * 0.13);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(w * 0.17, h * 0.35, w * 0.06, h * 0.4));
    p.setPen(QPen(QColor(30, 80, 200), 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath curve(QPointF(w * 0.4, h * 0.8));
    curve.cubicTo(QPointF(w * 0.6, h * 0.8), QPointF(w * 0.65, h * 0.2), QPointF(w * 0.92, h * 0.25));
    p.drawPath(curve);
    return pm;
}
}  // namespace

QString FrmInfo::licenceText() {
    return tr("TKV ist freie Software unter der GNU General Public License, Version 3 oder später "
              "(GPL-3.0-or-later, siehe Datei LICENSE).\n"
              "Fremde Teile: Qt (LGPL-3.0), libsigrok (GPL-3.0-or-later), "
              "libmosquitto (EPL-2.0 oder EDL-1.0), dygraphs in der Fernanzeige (MIT).");
}

FrmInfo::FrmInfo(const QString& programFolder, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(tr("Info"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(FrmMain::px(6300), FrmMain::px(5300));

    Panel3D2 = new QLabel(tr("Messdatenerfassung"), this);
    Panel3D2->setObjectName(QStringLiteral("Panel3D2"));
    Panel3D2->setAlignment(Qt::AlignCenter);
    Panel3D2->setFrameShape(QFrame::Panel);
    Panel3D2->setFrameShadow(QFrame::Raised);
    QFont title(QStringLiteral("Arial"), 16);
    title.setBold(true);
    Panel3D2->setFont(title);
    FrmMain::place(Panel3D2, 240, 240, 5820, 600);

    lblVersion = new QLabel(QStringLiteral("(version)"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);
    FrmMain::place(lblVersion, 240, 960, 5820, 360);

    PicOEMlogo = new QLabel(this);
    PicOEMlogo->setObjectName(QStringLiteral("PicOEMlogo"));
    FrmMain::place(PicOEMlogo, 1800, 1500, 4260, 2400);
    PicKLlogo = new QLabel(this);
    PicKLlogo->setObjectName(QStringLiteral("PicKLlogo"));
    FrmMain::place(PicKLlogo, 240, 3000, 1400, 900);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    FrmMain::place(Picture1, 240, 1500, 1400, 1400);
    Picture1->setPixmap(drawPicture1(Picture1->size()));
    Picture1->setAccessibleName(tr("Bild"));

    lblLicence = new QLabel(licenceText(), this);
    lblLicence->setObjectName(QStringLiteral("lblLicence"));
    lblLicence->setWordWrap(true);
    QFont small = lblLicence->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblLicence->setFont(small);
    FrmMain::place(lblLicence, 240, 4000, 5820, 1200);

    // Loading: every failing step is skipped without a message.
    const QRect box = PicOEMlogo->geometry();
    PicOEMlogo->setScaledContents(false);
    lblVersion->setText(VersionText());
    const QPixmap maker = LoadPicture(programFolder, QStringLiteral("KLlogo.wmf"));
    if (!maker.isNull()) {
        PicKLlogo->setPixmap(maker);
        PicKLlogo->setScaledContents(true);
    }
    QPixmap oem;
    if (!FindProgramFile(programFolder, QStringLiteral("OEMlogo.jpg")).isEmpty()) {
        oem = LoadPicture(programFolder, QStringLiteral("OEMlogo.jpg"));
    } else {
        oem = maker;          // the maker's logo takes the OEM logo's place, once
        PicKLlogo->hide();
    }
    FitLogoInto(PicOEMlogo, box, oem);
    PicOEMlogo->setAccessibleName(tr("Logo"));

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
    }
}

bool FrmInfo::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::WindowActivate:
        wasActive_ = true;
        break;
    case QEvent::WindowDeactivate:
        // Switching to another window or application unloads the box.
        if (wasActive_ && isVisible()) {
            const bool r = QDialog::event(e);
            reject();
            return r;
        }
        break;
    default:
        break;
    }
    return QDialog::event(e);
}

void FrmInfo::showModal(const QString& programFolder, QWidget* parent) {
    FrmInfo box(programFolder, parent);
    box.exec();
}
