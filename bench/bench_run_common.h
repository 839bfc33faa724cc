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
#include "doubles/TestContext.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace bench {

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

    TestContext t;   // the platform doubles; the instrument is silent on the port
    V& v = t.v;
    Ops& ops = t.ops;
    Context& ctx = t.ctx;
    QTemporaryDir dir;
    QFile dat;
    FrmMain w;
    QTimer instrument;
    long next = 0;
    long records = 0;
    std::function<void()> afterWrite;
};

}  // namespace bench
