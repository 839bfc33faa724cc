#include "device/forms/ReceiveInstall.h"

#include "app/core/Context.h"
#include "app/forms/FrmMain.h"
#include "device/core/ReceivePath.h"
#include "device/core/ReceivePathReconnect.h"
#include "platform/SerialPort.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

// Lives as long as the main window.
class ReceiveController : public QObject {
public:
    ReceiveController(Context& ctx, FrmMain& w)
        : QObject(&w),
          path(ctx.v, ctx.ops, ctx.port, display(w)),
          reconnect(ctx.port, [this, &w] { lost(w); }) {}

    static ReceivePath::Display display(FrmMain& w) {
        ReceivePath::Display d;
        QPointer<FrmMain> win(&w);
        d.setMessWert = [win](int kanal, const QString& text) {
            if (win && kanal >= 0 && kanal < 2) win->txtMessWert[kanal]->setText(text);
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

    void lost(FrmMain& w) {
        path.dropRecord();
        for (QLineEdit* t : w.txtMessWert) t->setText(QStringLiteral("(kein)"));
    }

    ReceivePath path;
    ReceivePathReconnect reconnect;
};

}  // namespace

void installReceive(Context& ctx, FrmMain& w) {
    auto* c = new ReceiveController(ctx, w);
    QPointer<ReceiveController> guard(c);
    ctx.ops.ShowUnit = [guard] { if (guard) guard->path.showUnit(); };
    ctx.ops.ClearReceive = [guard] { if (guard) guard->path.clearReceive(); };
    ctx.ops.ReceiveChars = [guard] { if (guard) guard->path.receiveChars(); };
    ctx.port.onReceive = [guard] { if (guard) guard->path.onReceive(); };
    ctx.port.onFatalError = [guard](const QString& text) { if (guard) guard->reconnect.portFailed(text); };
}
