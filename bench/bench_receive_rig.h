#pragma once
// The receiving side of the receive benchmarks: the real serial port on a device, the
// receive path and the main window, with inert stand-ins for dialogs, shell and clipboard.

#include "app/core/Context.h"
#include "app/core/Messages.h"
#include "app/forms/FrmMain.h"
#include "device/forms/ReceiveInstall.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"
#include "platform/qt/QtSerialPort.h"

#include <QMap>
#include <QTimer>
#include <memory>

struct BenchReceiveRig {
    struct MapSettings : SettingsStore {
        QMap<QString, QString> values;
        QString read(const QString& s, const QString& k, const QString& d) override { return values.value(s + '|' + k, d); }
        bool write(const QString& s, const QString& k, const QString& v) override { values[s + '|' + k] = v; return true; }
        QString errorText() const override { return {}; }
    };
    struct NoDialogs : Dialogs {
        MsgResult messageBox(MsgIcon, const QString&, const QString&, MsgButtons) override { return MsgResult::Ok; }
        QString openFile(const QString&, const QString&) override { return {}; }
        QString saveFile(const QString&, const QString&) override { return {}; }
        bool choosePrinter(QPrinter*) override { return false; }
    };
    struct NoShell : Shell {
        bool startProgram(const QString&) override { return false; }
        bool openDocument(const QString&) override { return false; }
        void beep() override {}
    };
    struct NoClipboard : Clipboard {
        void setText(const QString&) override {}
        QString text() const override { return {}; }
        void setImage(const QImage&) override {}
        QImage image() const override { return {}; }
    };

    std::unique_ptr<V> vp = std::make_unique<V>();
    V& v = *vp;
    Ops ops;
    MapSettings settings;
    NoDialogs dialogs;
    Messages msg{dialogs, v};
    QtSerialPort port{settings};
    NoShell shell;
    NoClipboard clipboard;
    Context ctx{v, ops, msg, port, settings, dialogs, shell, clipboard};
    FrmMain w;
    long records = 0;

    // Opens the device as Com1 at 1200 baud; false with the port's reason.
    bool open(const QString& device) {
        settings.write(QStringLiteral("Schnittstellen"), QStringLiteral("Com1"), device);
        installReceive(ctx, w);
        ops.CheckUeberwachung = [this] { ++records; return false; };
        w.Timer2->setInterval(5000);
        w.Timer2->start();
        port.setPortNumber(1);
        port.setSettings(QStringLiteral("1200,N,8,1"));
        return port.open();
    }
};
