#include "device/forms/DownloadInstall.h"

#include "app/forms/FrmMain.h"
#include "device/core/DownloadEngine.h"
#include "device/forms/FrmRcvData.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

class DownloadController : public QObject {
public:
    DownloadController(Context& ctx, FrmMain& w) : QObject(&w), ctx_(ctx), w_(w) {
        setObjectName(QStringLiteral("DownloadController"));
        engine_ = new DownloadEngine(ctx, w.Timer1, this);
        engine_->setObjectName(QStringLiteral("DownloadEngine"));
        connect(w.mnuMessung_LoadWin, &QAction::triggered, this, [this] { ladenAnfordern(); });
        w.installEventFilter(this);
        if (QCoreApplication::instance())
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { engine_->shutdown(); });
    }

    DownloadEngine* engine() const { return engine_; }
    FrmRcvData* dialog() const { return dlg_.data(); }

    bool eventFilter(QObject* obj, QEvent* e) override {
        // The main window closes: a transfer in progress stores what arrived before the
        // shell ends the program.
        if (obj == &w_ && e->type() == QEvent::Close) engine_->shutdown();
        return QObject::eventFilter(obj, e);
    }

private:
    void ladenAnfordern() {
        if (dlg_) {   // already open
            dlg_->raise();
            dlg_->activateWindow();
            return;
        }
        if (!engine_->vorbereiten()) return;
        auto* dlg = new FrmRcvData(&w_);
        dlg->setWindowFlag(Qt::Dialog);
        dlg_ = dlg;
        QPointer<FrmRcvData> d = dlg;
        FrmMain* wp = &w_;
        DownloadView view;
        view.setPanel = [d](const QString& text) { if (d) d->txtPanel->setText(text); };
        view.setNextEnabled = [d](bool on) { if (d) d->cmdNextWin->setEnabled(on); };
        view.showAnzMesswerte = [wp](const QString& text) { wp->txtAnzMesswerte->setText(text); };
        view.closeDialog = [d] { if (d) d->schliessen(); };
        engine_->setView(std::move(view));
        dlg->onAbbrechen = [this] { engine_->abbrechen(); };
        connect(dlg->cmdNextWin, &QPushButton::clicked, this, [this] { engine_->DownloadDaten(); });

        dlg->cmdNextWin->setVisible(true);
        dlg->txtPanel->setText(kPanelModus);
        dlg->show();
        if (const QScreen* screen = dlg->screen()) {   // centred on the screen
            QRect r = dlg->frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            dlg->move(r.topLeft());
        }
        callOp(ctx_.ops.LoadValues);
    }

    Context& ctx_;
    FrmMain& w_;
    DownloadEngine* engine_ = nullptr;
    QPointer<FrmRcvData> dlg_;
};

DownloadController* controllerOf(FrmMain& w) {
    return static_cast<DownloadController*>(w.findChild<QObject*>(QStringLiteral("DownloadController"), Qt::FindDirectChildrenOnly));
}

}  // namespace

void installDownload(Context& ctx, FrmMain& w) {
    if (controllerOf(w)) return;
    new DownloadController(ctx, w);
}

DownloadEngine* downloadEngineOf(FrmMain& w) {
    auto* c = controllerOf(w);
    return c ? c->engine() : nullptr;
}

FrmRcvData* rcvDataDialogOf(FrmMain& w) {
    auto* c = controllerOf(w);
    return c ? c->dialog() : nullptr;
}
