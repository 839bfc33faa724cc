#include "measurement/forms/RunController.h"

#include "base/forms/WindowControl.h"
#include "base/forms/FrmMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

RunController::RunController(RunEngine::Partner p, WindowControl& window, FrmMain& w, Clock& clock)
    : w_(w),
      window_(window),
      messTimer_(clock.timerFor(*w.MessTimer)),
      minute_(clock.timerFor(*w.tmMinute)),
      engine_(p, *this, clock, *messTimer_) {
    RunEngine* engine = &engine_;
    connect(w.cmdMessung_Start, &QPushButton::clicked, this, [engine] { engine->startButton(); });
    connect(w.cmdMessung_Stop, &QPushButton::clicked, this, [engine] { engine->stopButton(); });
    connect(w.mnuMessung_Starten, &QAction::triggered, this, [engine] { engine->startImmediately(); });
    connect(w.mnuMessung_TimeStart, &QAction::triggered, this, [engine] { engine->startWithTime(); });
    // tmMinute every 10 s.
    minute_->expired = [this, engine] {
        minute_->start(10000);
        engine->tmMinuteTick();
    };
    minute_->start(10000);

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
void putText(QLineEdit* e, const QString& text) {
    if (e->text() != text) e->setText(text);
}
}  // namespace

void RunController::setStartControls(bool running) { window_.setStartControls(running); }

void RunController::setTabLocked(bool locked) { window_.setTabLocked(locked); }

void RunController::showGraphTab() { w_.SSTab1->setCurrentIndex(6); }

void RunController::enableLimit() { w_.cmdGrenze->setEnabled(true); }

void RunController::showKanalWert(int ch, const QString& text) {
    if (ch >= 0 && ch < int(w_.txtKanal1.size())) putText(w_.txtKanal1[ch], text);
}

void RunController::showCursorPos(const QString& text) { putText(w_.txtCursorPos, text); }

void RunController::showClock(const QString& text) {
    // Every 10 s the clock is told the time again: the panel repaints only when the minute
    // it shows has changed (the event loop is never held up, so that is at once).
    if (w_.pnlUhr->text() != text) w_.pnlUhr->setText(text);
}

void RunController::showAnzMesswerte(const QString& text) { w_.txtAnzMesswerte->setText(text); }
