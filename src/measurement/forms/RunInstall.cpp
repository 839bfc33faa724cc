#include "measurement/forms/RunInstall.h"

#include "app/forms/FrmMain.h"
#include "device/forms/DownloadInstall.h"
#include "measurement/core/RunEngine.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Ends a run quietly when the main window closes, before the shell ends the program, so
// the values file is closed and the header states the values actually recorded.
class RunShutdownFilter : public QObject {
public:
    RunShutdownFilter(RunEngine* engine, QObject* parent) : QObject(parent), engine_(engine) {}
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Close) engine_->shutdown();
        return QObject::eventFilter(obj, e);
    }

private:
    RunEngine* engine_;
};

void setMenusEnabled(FrmMain& w, bool on) {
    for (QMenu* m : {w.mnuDatei, w.mnuEdit, w.mnuMessung, w.mnuGerTyp})
        if (m) m->menuAction()->setEnabled(on);
}

}  // namespace

RunEngine* runEngineOf(FrmMain& w) { return w.findChild<RunEngine*>(QStringLiteral("RunEngine")); }

void installRun(Context& ctx, FrmMain& w) {
    FrmMain* wp = &w;
    RunView view;
    view.setStartControls = [wp](bool running) {
        wp->mnuMessung_Starten->setEnabled(!running);
        wp->mnuMessung_TimeStart->setEnabled(!running);
        wp->cmdMessung_Start->setEnabled(!running);
        wp->cmdMessung_Stop->setEnabled(running);
    };
    view.setTabLocked = [wp](bool locked) { wp->SSTab1->setEnabled(!locked); };
    view.showGrafikTab = [wp] { wp->SSTab1->setCurrentIndex(6); };
    view.enableGrenze = [wp] { wp->cmdGrenze->setEnabled(true); };
    view.showKanalWert = [wp](int ch, const QString& text) {
        if (ch >= 0 && ch < int(wp->txtKanal1.size())) wp->txtKanal1[ch]->setText(text);
    };
    view.showCursorPos = [wp](const QString& text) { wp->txtCursorPos->setText(text); };
    view.showUhr = [wp](const QString& text) {
        wp->pnlUhr->setText(text);
        wp->pnlUhr->repaint();
    };
    view.showAnzMesswerte = [wp](const QString& text) { wp->txtAnzMesswerte->setText(text); };

    auto* engine = new RunEngine(ctx, std::move(view), w.MessTimer, &w);
    engine->setObjectName(QStringLiteral("RunEngine"));

    ctx.ops.StopMessung = [engine] { engine->StopMessung(); };
    ctx.ops.LockMenus = [wp] { setMenusEnabled(*wp, false); };
    ctx.ops.UnlockMenus = [wp] { setMenusEnabled(*wp, true); };

    QObject::connect(w.cmdMessung_Start, &QPushButton::clicked, engine, [engine] { engine->startButton(); });
    QObject::connect(w.cmdMessung_Stop, &QPushButton::clicked, engine, [engine] { engine->stopButton(); });
    QObject::connect(w.mnuMessung_Starten, &QAction::triggered, engine, [engine] { engine->startSofort(); });
    QObject::connect(w.mnuMessung_TimeStart, &QAction::triggered, engine, [engine] { engine->startMitZeit(); });
    QObject::connect(w.tmMinute, &QTimer::timeout, engine, [engine] { engine->tmMinuteTick(); });
    w.tmMinute->setInterval(10000);
    if (!w.tmMinute->isActive()) w.tmMinute->start();

    w.installEventFilter(new RunShutdownFilter(engine, engine));
    if (QCoreApplication::instance())
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, engine, [engine] { engine->shutdown(); });

    installDownload(ctx, w);
}
