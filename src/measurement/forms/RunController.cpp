#include "measurement/forms/RunController.h"

#include "base/forms/FensterSteuerung.h"
#include "base/forms/FrmMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

RunController::RunController(RunEngine::Partner p, FensterSteuerung& fenster, FrmMain& w)
    : w_(w), engine_(p, view(fenster, w), w.MessTimer) {
    RunEngine* engine = &engine_;
    connect(w.cmdMessung_Start, &QPushButton::clicked, this, [engine] { engine->startButton(); });
    connect(w.cmdMessung_Stop, &QPushButton::clicked, this, [engine] { engine->stopButton(); });
    connect(w.mnuMessung_Starten, &QAction::triggered, this, [engine] { engine->startSofort(); });
    connect(w.mnuMessung_TimeStart, &QAction::triggered, this, [engine] { engine->startMitZeit(); });
    connect(w.tmMinute, &QTimer::timeout, this, [engine] { engine->tmMinuteTick(); });
    w.tmMinute->setInterval(10000);
    if (!w.tmMinute->isActive()) w.tmMinute->start();

    // A run ends quietly when the main window closes, before the program ends, so the
    // values file is closed and the header states the values actually recorded.
    w.installEventFilter(this);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [engine] { engine->shutdown(); });
}

bool RunController::eventFilter(QObject* obj, QEvent* e) {
    if (obj == &w_ && e->type() == QEvent::Close) engine_.shutdown();
    return QObject::eventFilter(obj, e);
}

namespace {
// A line edit repaints on every setText, even with the text it shows.
void setzeText(QLineEdit* e, const QString& text) {
    if (e->text() != text) e->setText(text);
}
}  // namespace

RunView RunController::view(FensterSteuerung& fenster, FrmMain& w) {
    FrmMain* wp = &w;
    FensterSteuerung* f = &fenster;
    RunView view;
    view.setStartControls = [f](bool running) { f->setStartControls(running); };
    view.setTabLocked = [f](bool locked) { f->setTabLocked(locked); };
    view.showGrafikTab = [wp] { wp->SSTab1->setCurrentIndex(6); };
    view.enableGrenze = [wp] { wp->cmdGrenze->setEnabled(true); };
    view.showKanalWert = [wp](int ch, const QString& text) {
        if (ch >= 0 && ch < int(wp->txtKanal1.size())) setzeText(wp->txtKanal1[ch], text);
    };
    view.showCursorPos = [wp](const QString& text) { setzeText(wp->txtCursorPos, text); };
    view.showUhr = [wp](const QString& text) {
        wp->pnlUhr->setText(text);
        wp->pnlUhr->repaint();
    };
    view.showAnzMesswerte = [wp](const QString& text) { wp->txtAnzMesswerte->setText(text); };
    return view;
}
