#pragma once
// Fakes of the subsystems' interfaces for tests that put a part of the program together
// with doubles around it. Each records its calls in one shared log (in call order) and
// does the least that the real one does to the shared state.

#include "base/core/Hauptfenster.h"
#include "base/core/NumText.h"
#include "base/core/V.h"
#include "base/core/CurveDisplay.h"
#include "base/core/DeviceLink.h"
#include "base/core/SeriesFiles.h"
#include "base/core/Conditions.h"
#include "base/core/Parameter.h"
#include "base/core/Statistics.h"
#include "platform/SerialPort.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

struct CallLog {
    QStringList log;
    void operator()(const QString& call) { log << call; }
    int count(const QString& call) const { return int(log.count(call)); }
};

struct FakeHauptfenster : Hauptfenster {
    FakeHauptfenster(V& vv, CallLog& l) : v(vv), log(l) {}
    void SetCaption(const QString& text) override { caption = text; }
    QString Caption() const override { return caption; }
    void LockMenus() override { menusLocked = true; log(QStringLiteral("LockMenus")); }
    void UnlockMenus() override { menusLocked = false; log(QStringLiteral("UnlockMenus")); }
    void StopMessung() override {
        v.MessungLaeuft = false;
        v.WarteAufStartZeit = false;
        if (onStop) onStop();
    }
    V& v;
    CallLog& log;
    std::function<void()> onStop;   // what the window shows of a stopped run
    QString caption;
    bool menusLocked = false;
};

struct FakeParameter : Parameter {
    explicit FakeParameter(CallLog& l) : log(l) {}
    void ReadParameter() override { log(QStringLiteral("ReadParameter")); }
    void SetStartJetzt() override { log(QStringLiteral("SetStartJetzt")); }
    bool CheckStartDatum() override { log(QStringLiteral("CheckStartDatum")); return dateInvalid(); }
    bool CheckStartZeit() override { log(QStringLiteral("CheckStartZeit")); return timeInvalid(); }
    CallLog& log;
    std::function<bool()> dateInvalid = [] { return false; };
    std::function<bool()> timeInvalid = [] { return false; };
};

// Records the statistics calls; FormatZeit gives "t<seconds>".
struct FakeStatistics : Statistics {
    explicit FakeStatistics(CallLog& l) : log(l) {}
    void ResetStatistik() override { log(QStringLiteral("ResetStatistik")); }
    void UpdateStatistik(int ch, double wert) override {
        log(QStringLiteral("UpdateStatistik %1").arg(ch));
        folded << qMakePair(ch, wert);
    }
    void ShowStatistik(int ch) override { log(QStringLiteral("ShowStatistik %1").arg(ch)); }
    QString FormatZeit(int32_t t) override { return QStringLiteral("t%1").arg(t); }
    CallLog& log;
    QList<QPair<int, double>> folded;     // channel and value of each UpdateStatistik
};

// InitBedingungen answers `startCondition` (the run need not wait); the checks keep the
// values they are handed in `values` and ask the functions.
struct FakeConditions : Conditions {
    FakeConditions(V& vv, CallLog& l) : v(vv), log(l) {}
    bool InitBedingungen() override {
        log(QStringLiteral("InitBedingungen"));
        return startCondition;
    }
    bool CheckStartBedingung(const ChannelValues& w) override {
        values = w;
        return checkStart();
    }
    bool CheckStopBedingung(const ChannelValues& w) override {
        values = w;
        return checkStop();
    }
    bool CheckUeberwachung(const ChannelValues& w) override {
        values = w;
        return checkUeberwachung();
    }
    void AlarmStart() override { log(QStringLiteral("AlarmStart")); }
    void AlarmStop() override { log(QStringLiteral("AlarmStop")); }
    void AlarmUeberwachung() override { log(QStringLiteral("AlarmUeberwachung")); }
    V& v;
    CallLog& log;
    bool startCondition = true;
    ChannelValues values{0, 0};  // what the last check was handed
    std::function<bool()> checkStart = [] { return false; };
    std::function<bool()> checkStop = [] { return false; };
    std::function<bool()> checkUeberwachung = [] { return false; };
};

struct FakeCurve : CurveDisplay {
    explicit FakeCurve(CallLog& l) : log(l) {}
    void ClearKurve() override { log(QStringLiteral("ClearKurve")); }
    void DrawAchsen() override { log(QStringLiteral("DrawAchsen")); }
    void DrawWert(int kanal, double) override { log(QStringLiteral("DrawWert %1").arg(kanal)); }
    void DrawKurve() override { log(QStringLiteral("DrawKurve")); }
    void ShowKurve() override { log(QStringLiteral("ShowKurve")); }
    void DrawCurve() override { log(QStringLiteral("MesskurveDarstellen")); }
    void ShowCursor() override { log(QStringLiteral("ShowCursor")); }
    CallLog& log;
};

// ClearReceive empties the port's input; ReceiveChars reads one line
// "channel;value;channels" from the port and hands it as a reading to the reading taker
// (the download) while one is set, else to the run. The port's receive event reads every
// waiting line.
struct FakeReceiver : Receiver {
    FakeReceiver(V& vv, SerialPort& p, CallLog& l) : v(vv), port(p), log(l) {
        port.onReceive = [this] {
            while (port.inBufferCount() > 0) ReceiveChars();
        };
    }
    void ShowUnit() override { log(QStringLiteral("ShowUnit")); }
    void ClearReceive() override {
        log(QStringLiteral("ClearReceive"));
        port.clearInput();
    }
    void ReceiveChars() override {
        QByteArray line;
        while (port.inBufferCount() > 0) {
            const int c = port.readChar();
            if (c == '\n') break;
            line.append(char(c));
        }
        const QList<QByteArray> parts = line.split(';');
        if (parts.size() != 3) return;
        Reading a;
        a.kanal = parts[0].toInt();
        a.wert = parts[1].toDouble();
        a.kanalModus = parts[2].toInt();
        deliver(a);
    }
    // A reading as the receive path hands it on.
    void deliver(const Reading& a) {
        v.AktKanal = a.kanal;
        if (taker) taker->takeReading(a);
        else if (run) run->takeReading(a);
    }
    void setReadingTaker(ReadingTaker* t) override { taker = t; }
    void setRun(ReadingTaker* r) override { run = r; }
    ReadingTaker* taker = nullptr;
    ReadingTaker* run = nullptr;
    V& v;
    SerialPort& port;
    CallLog& log;
};

// Takes the readings the receive path hands on, as the run (or the download) does.
struct ReadingLog : ReadingTaker {
    void takeReading(const Reading& a) override { readings << a; }
    bool has(int kanal) const {
        return std::any_of(readings.begin(), readings.end(), [&](const Reading& a) { return a.kanal == kanal; });
    }
    // The last reading of the channel (a default one when none came).
    Reading last(int kanal) const {
        for (auto it = readings.rbegin(); it != readings.rend(); ++it)
            if (it->kanal == kanal) return *it;
        return Reading{};
    }
    QList<Reading> readings;
};

struct FakePortSetup : PortSetup {
    explicit FakePortSetup(CallLog& l) : log(l) {}
    void ReadPortSettings() override { log(QStringLiteral("ReadPortSettings")); }
    bool ApplyPortSettings() override { log(QStringLiteral("ApplyPortSettings")); return applyOk; }
    void ShowGerTyp() override { log(QStringLiteral("ShowGerTyp")); if (showGerTyp) showGerTyp(); }
    CallLog& log;
    bool applyOk = true;
    std::function<void()> showGerTyp;
};

// The series files in a temporary folder: the header holds the count it was written with,
// the values file one record "slot,value" per WriteValue, flushed, as the real writer does.
struct FakeSeriesFiles : SeriesFiles {
    FakeSeriesFiles(V& vv, CallLog& l) : v(vv), log(l) {
        datPath = dir.filePath(QStringLiteral("serie.DAT"));
        hedPath = dir.filePath(QStringLiteral("serie.HED"));
        v.BasisName = dir.filePath(QStringLiteral("serie."));
        v.DatName = datPath;
        v.DateiOffen = true;
    }
    int WriteHedFile() override {
        log(QStringLiteral("WriteHedFile"));
        if (hedFails) return -1;
        QFile f(hedPath);
        if (!f.open(QIODevice::WriteOnly)) return -1;
        f.write(QByteArray::number(v.AnzMesswerte) + "\r\n");
        hedCounts << v.AnzMesswerte;
        return 0;
    }
    int ReadHedFile() override { log(QStringLiteral("ReadHedFile")); return readHedResult; }
    int OpenDatFile(int mode) override {
        log(QStringLiteral("OpenDatFile %1").arg(mode));
        dat.close();
        if (!v.DateiOffen || failingOpenModes.contains(mode)) return -1;
        dat.setFileName(datPath);
        QIODevice::OpenMode m = QIODevice::WriteOnly | QIODevice::Truncate;
        if (mode == DatAnhaengen) m = QIODevice::WriteOnly | QIODevice::Append;
        if (mode == DatLesen) m = QIODevice::ReadOnly;
        return dat.open(m) ? 0 : -1;
    }
    int WriteValue(int slot) override { return writeOut(slot, v.AktWert[slot]); }
    int writeOut(int slot, double wert) {
        if (beforeWrite) beforeWrite(slot);
        if (!dat.isOpen() || !dat.isWritable()) return -1;
        if (writesBeforeFailure >= 0 && written >= writesBeforeFailure) return -1;
        dat.write(QStringLiteral("%1,%2\r\n").arg(slot).arg(NumText::Plain(wert)).toLatin1());
        dat.flush();
        ++written;
        return 0;
    }
    void CloseDatFile() override {
        log(QStringLiteral("CloseDatFile"));
        dat.close();
    }
    // As the real writer: the records of the measurement, then its time; a failure takes
    // the records of this measurement back out.
    WriteError WriteRecordedValue(const RecordedValue& m) override {
        const qint64 before = dat.size();
        for (int s = 0; s < 2; ++s) {
            if (m.has[s] && writeOut(s, m.wert[s]) != 0) {
                dat.resize(before);
                return WriteError::Dat;
            }
        }
        if (timFailsAt >= 0 && times.size() >= timFailsAt) {
            dat.resize(before);
            return WriteError::Tim;
        }
        times << m.time;
        return WriteError::NoError;
    }
    void LoadValues() override { log(QStringLiteral("LoadValues")); }
    void ShowMessreihe() override {
        log(QStringLiteral("ShowMessreihe"));
        v.DateiOffen = true;
    }
    void HideMessreihe() override {
        log(QStringLiteral("HideMessreihe"));
        v.DateiOffen = false;
    }

    QStringList datLines() const {
        QFile f(datPath);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    V& v;
    CallLog& log;
    QTemporaryDir dir;
    QString datPath, hedPath;
    QFile dat;
    QList<int> hedCounts;            // AnzMesswerte of every header written
    int writesBeforeFailure = -1;    // WriteValue fails from this record on (-1 = never)
    int timFailsAt = -1;             // the time of this measurement (from 0) fails (-1 = never)
    int written = 0;
    bool hedFails = false;
    int readHedResult = 0;
    QList<int> failingOpenModes;     // OpenDatFile fails in these modes
    std::function<void(int)> beforeWrite;
    QList<QDateTime> times;          // the time stamps written, in order
};
