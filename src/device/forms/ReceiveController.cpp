#include "device/forms/ReceiveController.h"

#include "base/core/Context.h"
#include "base/forms/FrmMain.h"
#include "platform/SerialPort.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

ReceiveController::ReceiveController(Context& ctx, FrmMain& w, Conditions& conditions, WatcherList& watchers)
    : watchers_(watchers),
      ctx_(ctx),
      w_(w),
      win_(&w),
      watchdog_(ctx.clock.timerFor(*w.Timer2)),
      path_(ctx.v, conditions, ctx.port, *this, watchers),
      reconnect_(ctx.clock, ctx.port, watchers, [this] { showLost(); }) {
    // No character for the watchdog's interval: the reading fields show "(kein)", and
    // again each interval after that.
    watchdog_->expired = [this] {
        if (!win_) return;
        for (QLineEdit* t : win_->txtMessWert) t->setText(tr("(kein)"));
        restartWatchdog();
    };
    ctx.port.onReceive = [this] { path_.onReceive(); };
    ctx.port.onFatalError = [this](const QString& text) { reconnect_.portFailed(text); };
    watchers_.add(this);
}

ReceiveController::~ReceiveController() {
    watchers_.remove(this);
    ctx_.port.onReceive = nullptr;
    ctx_.port.onFatalError = nullptr;
}

void ReceiveController::setReading(int kanal, const QString& text) {
    // A line edit repaints on every setText, also with the same text: an instrument that
    // repeats its reading costs nothing on the screen, and a new one repaints its digits.
    if (win_ && kanal >= 0 && kanal < 2) win_->txtMessWert[kanal]->setReading(text);
}

void ReceiveController::setUnitLabels(const QString& caption) {
    if (!win_) return;
    for (QLabel* l : win_->lblTemp)
        if (l) l->setText(caption);
}

void ReceiveController::restartWatchdog() {
    // Stopping and starting again begins the count anew; a watchdog that start-up has not
    // given its interval yet is left alone.
    if (win_ && win_->Timer2->interval() > 0) watchdog_->start(win_->Timer2->interval());
}

void ReceiveController::showLost() {
    path_.dropRecord();
    for (QLineEdit* t : w_.txtMessWert) t->setText(tr("(kein)"));
}
