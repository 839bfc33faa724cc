#pragma once
// The receiving side of the receive benchmarks: the real serial port on a device, the
// receive path and the main window, with the test doubles for settings, dialogs, shell and clipboard.

#include "base/forms/FrmMain.h"
#include "base/core/Watcher.h"
#include "device/forms/ReceiveController.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"
#include "platform/qt/QtSerialPort.h"

#include <QTimer>
#include <memory>

struct BenchReceiveRig : BasicTestContext<QtSerialPort> {
    FrmMain w;
    long records = 0;
    CallLog calls;
    FakeConditions conditions{v, calls};     // counts the records through the monitoring check
    WatcherList watchers;   // nobody watches
    std::unique_ptr<ReceiveController> receive;

    // Opens the device as Com1 at 1200 baud; false with the port's reason.
    bool open(const QString& device) {
        settings.write(QStringLiteral("Schnittstellen"), QStringLiteral("Com1"), device);
        conditions.checkUeberwachung = [this] { ++records; return false; };
        receive = std::make_unique<ReceiveController>(ctx, w, conditions, watchers);
        w.Timer2->setInterval(5000);
        w.Timer2->start();
        port.setPortNumber(1);
        port.setSettings(QStringLiteral("1200,N,8,1"));
        return port.open();
    }
};
