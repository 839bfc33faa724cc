#include "device/forms/DownloadController.h"

#include "base/forms/FrmMain.h"
#include "device/forms/FrmRcvData.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

DownloadController::DownloadController(DownloadEngine::Partner p, FrmMain& w, Clock& clock)
    : files_(p.files), w_(w), timer1_(clock.timerFor(*w.Timer1)), engine_(p, *this, *timer1_) {
    connect(w.mnuMessung_LoadWin, &QAction::triggered, this, [this] { requestLoad(); });
    w.installEventFilter(this);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { engine_.shutdown(); });
}

bool DownloadController::eventFilter(QObject* obj, QEvent* e) {
    // The main window closes: a transfer in progress stores what arrived before the
    // program ends.
    if (obj == &w_ && e->type() == QEvent::Close) engine_.shutdown();
    return QObject::eventFilter(obj, e);
}

void DownloadController::requestLoad() {
    if (dlg_) {   // already open
        dlg_->raise();
        dlg_->activateWindow();
        return;
    }
    if (!engine_.prepare()) return;
    auto* dlg = new FrmRcvData(&w_);
    dlg->setWindowFlag(Qt::Dialog);
    dlg_ = dlg;
    dlg->onCancel = [this] { engine_.cancel(); };
    connect(dlg->cmdNextWin, &QPushButton::clicked, this, [this] { engine_.DownloadDaten(); });

    dlg->cmdNextWin->setVisible(true);
    dlg->txtPanel->setText(PanelMode());
    dlg->show();
    if (const QScreen* screen = dlg->screen()) {   // centred on the screen
        QRect r = dlg->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        dlg->move(r.topLeft());
    }
    files_.LoadValues();
}

void DownloadController::setPanel(const QString& text) {
    if (dlg_) dlg_->txtPanel->setText(text);
}

void DownloadController::setNextEnabled(bool on) {
    if (dlg_) dlg_->cmdNextWin->setEnabled(on);
}

void DownloadController::showAnzMesswerte(const QString& text) { w_.txtAnzMesswerte->setText(text); }

void DownloadController::closeDialog() {
    if (dlg_) dlg_->closeDialog();
}
