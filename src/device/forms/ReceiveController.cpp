#include "device/forms/ReceiveController.h"

#include "base/core/Context.h"
#include "base/forms/FrmMain.h"
#include "platform/SerialPort.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

ReceiveController::ReceiveController(Context& ctx, FrmMain& w, Bedingungen& bedingungen)
    : ctx_(ctx), w_(w), path_(ctx.v, bedingungen, ctx.port, display(w)), reconnect_(ctx.port, [this] { lost(); }) {
    ctx.port.onReceive = [this] { path_.onReceive(); };
    ctx.port.onFatalError = [this](const QString& text) { reconnect_.portFailed(text); };
}

ReceiveController::~ReceiveController() {
    ctx_.port.onReceive = nullptr;
    ctx_.port.onFatalError = nullptr;
}

ReceivePath::Display ReceiveController::display(FrmMain& w) {
    ReceivePath::Display d;
    QPointer<FrmMain> win(&w);
    d.setMessWert = [win](int kanal, const QString& text) {
        // A line edit repaints on every setText, also with the same text: an instrument that
        // repeats its reading costs nothing on the screen.
        if (win && kanal >= 0 && kanal < 2 && win->txtMessWert[kanal]->text() != text) win->txtMessWert[kanal]->setText(text);
    };
    d.setUnitLabels = [win](const QString& caption) {
        if (!win) return;
        for (QLabel* l : win->lblTemp)
            if (l) l->setText(caption);
    };
    d.restartWatchdog = [win] {
        // Stopping and starting again begins the count anew; a watchdog that start-up
        // has not given its interval yet is left alone.
        if (win && win->Timer2->interval() > 0) win->Timer2->start();
    };
    return d;
}

void ReceiveController::lost() {
    path_.dropRecord();
    for (QLineEdit* t : w_.txtMessWert) t->setText(QStringLiteral("(kein)"));
}
