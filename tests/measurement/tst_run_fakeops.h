#pragma once
// Fake operations of the other subsystems for the run and download tests: each records
// its call; the values file and the header go to a temporary folder, one record per
// WriteValue, flushed, as the real writer does. An "instrument" puts readings into the
// shared state the way the receive path does, driven by a timer.

#include "app/core/NumText.h"
#include "doubles/TestContext.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <vector>

struct RunFakes {
    explicit RunFakes(TestContext& t) : tc(t) {
        datPath = dir.filePath(QStringLiteral("serie.DAT"));
        hedPath = dir.filePath(QStringLiteral("serie.HED"));
        tc.v.BasisName = dir.filePath(QStringLiteral("serie."));
        tc.v.DatName = datPath;
        tc.v.DateiOffen = true;
        install();
    }

    TestContext& tc;
    QTemporaryDir dir;
    QString datPath, hedPath;
    QStringList log;                 // calls in order
    QFile dat;
    QList<int> hedCounts;            // AnzMesswerte of every header written
    int writesBeforeFailure = -1;    // WriteValue fails from this record on (-1 = never)
    int written = 0;
    bool hedFails = false;
    QList<int> failingOpenModes;     // OpenDatFile fails in these modes
    bool startBedingung = true;      // what InitBedingungen decides
    std::function<bool()> checkStart = [] { return false; };
    std::function<bool()> checkStop = [] { return false; };

    void install() {
        Ops& o = tc.ops;
        V& v = tc.v;
        auto rec = [this](const QString& s) { log << s; };
        o.ReadParameter = [rec] { rec(QStringLiteral("ReadParameter")); };
        o.SetStartJetzt = [rec] { rec(QStringLiteral("SetStartJetzt")); };
        o.ShowKurve = [rec] { rec(QStringLiteral("ShowKurve")); };
        o.DrawAchsen = [rec] { rec(QStringLiteral("DrawAchsen")); };
        o.ClearReceive = [rec, this] {
            rec(QStringLiteral("ClearReceive"));
            tc.port.clearInput();
        };
        o.ResetStatistik = [rec] { rec(QStringLiteral("ResetStatistik")); };
        o.ShowUnit = [rec] { rec(QStringLiteral("ShowUnit")); };
        o.LoadValues = [rec] { rec(QStringLiteral("LoadValues")); };
        o.AlarmStart = [rec] { rec(QStringLiteral("AlarmStart")); };
        o.AlarmStop = [rec] { rec(QStringLiteral("AlarmStop")); };
        o.InitBedingungen = [rec, this, &v] {
            rec(QStringLiteral("InitBedingungen"));
            v.StartBedingungErfuellt = startBedingung;
        };
        o.CheckStartBedingung = [this, &v] {
            const bool r = checkStart();
            if (r) v.StartBedingungErfuellt = true;
            return r;
        };
        o.CheckStopBedingung = [this] { return checkStop(); };
        o.UpdateStatistik = [rec](int ch) { rec(QStringLiteral("UpdateStatistik %1").arg(ch)); };
        o.ShowStatistik = [rec](int ch) { rec(QStringLiteral("ShowStatistik %1").arg(ch)); };
        o.FormatZeit = [](int32_t t) { return QStringLiteral("t%1").arg(t); };
        o.DrawWert = [rec](int ch, double) { rec(QStringLiteral("DrawWert %1").arg(ch)); };
        o.WriteHedFile = [rec, this, &v] {
            rec(QStringLiteral("WriteHedFile"));
            if (hedFails) return -1;
            QFile f(hedPath);
            if (!f.open(QIODevice::WriteOnly)) return -1;
            f.write(QByteArray::number(v.AnzMesswerte) + "\r\n");
            hedCounts << v.AnzMesswerte;
            return 0;
        };
        o.OpenDatFile = [rec, this, &v](int mode) {
            rec(QStringLiteral("OpenDatFile %1").arg(mode));
            dat.close();
            if (!v.DateiOffen || failingOpenModes.contains(mode)) return -1;
            dat.setFileName(datPath);
            QIODevice::OpenMode m = QIODevice::WriteOnly | QIODevice::Truncate;
            if (mode == DatAnhaengen) m = QIODevice::WriteOnly | QIODevice::Append;
            if (mode == DatLesen) m = QIODevice::ReadOnly;
            return dat.open(m) ? 0 : -1;
        };
        o.WriteValue = [this, &v](int slot) {
            if (!dat.isOpen() || !dat.isWritable()) return -1;
            if (writesBeforeFailure >= 0 && written >= writesBeforeFailure) return -1;
            dat.write(QStringLiteral("%1,%2\r\n").arg(slot).arg(NumText::Plain(v.AktWert[slot])).toLatin1());
            dat.flush();
            ++written;
            return 0;
        };
        o.CloseDatFile = [rec, this] {
            rec(QStringLiteral("CloseDatFile"));
            dat.close();
        };
    }

    QStringList datLines() const {
        QFile f(datPath);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    int count(const QString& call) const { return int(log.count(call)); }
};

// An instrument that sends a reading (or a pair of readings) every `ms`, as the receive
// path would store them: AktKanal, AktWert, WertEmpfangen, and KanalModus while a run is
// active. Values count up from `start` by 1.
struct FakeInstrument {
    FakeInstrument(V& vv, int kanaele, int ms, double start = 20.0) : v(vv), zweiKanal(kanaele == 2), next(start) {
        timer.setInterval(ms);
        QObject::connect(&timer, &QTimer::timeout, [this] { send(); });
    }
    void send() {
        if (silent) return;
        if (zweiKanal) {
            record(0, next);
            record(1, next + 100);
        } else {
            record(kanal, next);
        }
        next += 1;
        if (afterSend) afterSend();
    }
    void record(int ch, double value) {
        v.AktKanal = ch;
        v.AktWert[ch] = value;
        if (v.MessungLaeuft) v.KanalModus = zweiKanal ? 2 : 1;
        v.WertEmpfangen[ch] = true;
    }
    V& v;
    bool zweiKanal;
    int kanal = 0;
    double next;
    bool silent = false;
    std::function<void()> afterSend;
    QTimer timer;
};

// The receive path as the download sees it: reads one line "channel;value;channels" from
// the port per call and stores it as the parser does.
inline void installFakeReceive(TestContext& tc) {
    tc.ops.ReceiveChars = [&tc] {
        QByteArray line;
        while (tc.port.inBufferCount() > 0) {
            const int c = tc.port.readChar();
            if (c == '\n') break;
            line.append(char(c));
        }
        const QList<QByteArray> parts = line.split(';');
        if (parts.size() != 3) return;
        const int ch = parts[0].toInt();
        tc.v.AktKanal = ch;
        tc.v.AktWert[ch] = parts[1].toDouble();
        if (tc.v.MessungLaeuft) tc.v.KanalModus = parts[2].toInt();
        tc.v.WertEmpfangen[ch] = true;
    };
}
