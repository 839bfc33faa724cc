#pragma once
// Shared scaffolding of the run benchmarks: a main window with the run installed, stand-ins
// for the platform and for the other subsystems' operations (the values file is a real
// file, written and flushed record by record), and an instrument that puts a reading into
// the shared state at a fixed pace, as the receive path does.

#include "app/core/Context.h"
#include "app/core/NumText.h"
#include "app/forms/FrmMain.h"
#include "measurement/core/RunEngine.h"
#include "measurement/forms/RunInstall.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/SerialPort.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace bench {

struct NoDialogs : Dialogs {
    int boxes = 0;
    MsgResult messageBox(MsgIcon, const QString&, const QString&, MsgButtons) override { ++boxes; return MsgResult::Ok; }
    QString openFile(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&) override { return {}; }
    bool choosePrinter(QPrinter*) override { return false; }
};
struct NoSettings : SettingsStore {
    QString read(const QString&, const QString&, const QString& d) override { return d; }
    bool write(const QString&, const QString&, const QString&) override { return true; }
    QString errorText() const override { return {}; }
};
struct NoShell : Shell {
    bool openDocument(const QString&) override { return true; }
    bool startProgram(const QString&) override { return true; }
    void beep() override {}
};
struct NoClipboard : Clipboard {
    void setText(const QString&) override {}
    void setImage(const QImage&) override {}
    QString text() const override { return {}; }
    QImage image() const override { return {}; }
};
struct IdlePort : SerialPort {
    bool setPortNumber(int) override { return true; }
    int portNumber() const override { return 1; }
    QString deviceName(int) const override { return {}; }
    bool setSettings(const QString&) override { return true; }
    QString settings() const override { return {}; }
    bool setHandshake(int) override { return true; }
    bool setRts(bool) override { return true; }
    void setInputLength(int) override {}
    bool open() override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    int inBufferCount() override { return 0; }
    int readChar() override { return -1; }
    void clearInput() override {}
    void setReceiveThreshold(int t) override { threshold = t; }
    int receiveThreshold() const override { return threshold; }
    QString errorText() const override { return {}; }
    bool errorIsPermission() const override { return false; }
    int threshold = 1;
};

struct Bench {
    Bench() {
        v.BasisName = dir.filePath(QStringLiteral("bench."));
        v.DatName = dir.filePath(QStringLiteral("bench.DAT"));
        v.DateiOffen = true;
        v.ZeitSchritt = 1;
        Ops& o = ops;
        o.WriteHedFile = [this] {
            QFile f(v.BasisName + QStringLiteral("HED"));
            if (!f.open(QIODevice::WriteOnly)) return -1;
            f.write(QByteArray::number(v.AnzMesswerte) + "\r\n");
            return 0;
        };
        o.OpenDatFile = [this](int mode) {
            dat.close();
            dat.setFileName(v.DatName);
            return dat.open(mode == DatAnhaengen ? QIODevice::WriteOnly | QIODevice::Append
                                                 : QIODevice::WriteOnly | QIODevice::Truncate)
                       ? 0 : -1;
        };
        o.WriteValue = [this](int slot) {
            const QByteArray rec = QByteArray::number(slot) + ',' + NumText::Plain(v.AktWert[slot]).toLatin1() + "\r\n";
            if (dat.write(rec) != rec.size() || !dat.flush()) return -1;
            ++records;
            if (afterWrite) afterWrite();
            return 0;
        };
        o.CloseDatFile = [this] { dat.close(); };
        o.InitBedingungen = [this] { v.StartBedingungErfuellt = true; };
        o.CheckStopBedingung = [] { return false; };
        o.FormatZeit = [](int32_t t) { return QString::number(t); };
        instrument.setTimerType(Qt::PreciseTimer);
        QObject::connect(&instrument, &QTimer::timeout, [this] {
            v.AktKanal = 0;
            v.AktWert[0] = 20.0 + (next++ % 50) * 0.1;
            if (v.MessungLaeuft) v.KanalModus = 1;
            v.WertEmpfangen[0] = true;
        });
    }
    void install() { installRun(ctx, w); }

    V v;
    Ops ops;
    NoDialogs dialogs;
    Messages msg{dialogs, v};
    IdlePort port;
    NoSettings settings;
    NoShell shell;
    NoClipboard clipboard;
    Context ctx{v, ops, msg, port, settings, dialogs, shell, clipboard};
    QTemporaryDir dir;
    QFile dat;
    FrmMain w;
    QTimer instrument;
    long next = 0;
    long records = 0;
    std::function<void()> afterWrite;
};

}  // namespace bench
