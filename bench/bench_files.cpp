// Figures of the series files: loading a two-channel series of 10001 samples (logic alone
// and through the program's series files with the statistics labels), a header written and
// read back, and the cost of one value record that reaches the disk.
#include "base/core/Context.h"
#include "base/core/V.h"
#include "base/forms/FrmMain.h"
#include "files/core/HedFile.h"
#include "files/core/ItemReader.h"
#include "files/core/ValuesFile.h"
#include "app/forms/Program.h"
#include "app/forms/Startup.h"
#include "doubles/TestContext.h"
#include "measurement/core/StatisticsCalculator.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double msPer(const QElapsedTimer& t, int runs) { return double(t.nsecsElapsed()) / 1e6 / runs; }

qint64 writeSeries(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    QByteArray data;
    for (int i = 0; i < MAX_SAMPLES; ++i) {
        data += "0," + QByteArray::number(20 + (i % 100) * 0.1) + "\r\n";
        data += "1," + QByteArray::number(-3.5 + (i % 37) * 0.5) + "\r\n";
    }
    return f.write(data);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.path();

    auto tc = std::make_unique<TestContext>();
    V& v = tc->v;
    Program program(tc->ctx);
    FrmMain& w = program.w;
    FillTriggerCombos(w);
    SeriesFiles& ops = program.files;

    v.DateiOffen = true;
    v.BasisName = folder + QStringLiteral("/Bench.");
    v.DatName = v.BasisName + QStringLiteral("DAT");
    v.KanalModus = 2;
    const qint64 bytes = writeSeries(v.DatName);
    std::printf("values file: %d two-channel samples, %lld bytes, folder %s\n", MAX_SAMPLES,
                static_cast<long long>(bytes), qPrintable(folder));

    const int runs = 20;
    {
        DatFile dat;
        QElapsedTimer t;
        t.start();
        StatisticsCalculator statistics(v);
        for (int r = 0; r < runs; ++r) ValuesFile::LoadValues(v, dat, statistics);
        std::printf("LoadValues, logic alone:                 %8.2f ms per load (%g samples)\n", msPer(t, runs), v.MessZaehler);
    }
    {
        QElapsedTimer t;
        t.start();
        for (int r = 0; r < runs; ++r) ops.LoadValues();
        std::printf("LoadValues, installed, with the labels:   %8.2f ms per load (%g samples)\n", msPer(t, runs), v.MessZaehler);
    }

    // Header round trip through the form: gather, write beside, rename; read, show.
    v.ObereGrenze = 100;
    v.UntereGrenze = -50;
    v.IntervallZeit = 10;
    v.AnzMesswerte = 10000;
    v.StartDatumZeit = 37330.3368;  // 15.03.2002 08:05
    w.txtBeschr->setPlainText(QStringLiteral("Ofen 1, Charge 7\nzweite Zeile"));
    {
        const int n = 200;
        QElapsedTimer t;
        t.start();
        for (int r = 0; r < n; ++r) ops.WriteHedFile();
        const double write = msPer(t, n);
        t.restart();
        for (int r = 0; r < n; ++r) ops.ReadHedFile();
        const double read = msPer(t, n);
        std::printf("WriteHedFile (with fsync and rename):    %8.3f ms\n", write);
        std::printf("ReadHedFile (with the controls):         %8.3f ms\n", read);
    }
    {
        const HedData d = HedFile::fromV(v);
        const int n = 20000;
        QElapsedTimer t;
        t.start();
        int ok = 0;
        for (int r = 0; r < n; ++r) {
            ItemReader reader(HedFile::format(d));
            ok += HedFile::parse(reader, HedData{}).ok ? 1 : 0;
        }
        std::printf("header format + parse in memory:         %8.4f ms (%d of %d read)\n", msPer(t, n), ok, n);
    }

    // One value record: write, then fdatasync before it counts as written.
    {
        const int n = 500;
        ops.OpenDatFile(DatNeu);
        QElapsedTimer t;
        t.start();
        int failed = 0;
        for (int r = 0; r < n; ++r) {
            v.AktWert[r % 2] = 20 + r * 0.1;
            failed += ops.WriteValue(r % 2) != 0;
        }
        const double per = msPer(t, n);
        ops.CloseDatFile();
        std::printf("WriteValue (record synced to disk):      %8.3f ms per record (%d failed)\n", per, failed);
    }
    // One measurement of a run as a unit: the pair of value records and the time line,
    // each file synced, cut back together on failure.
    {
        const int n = 500;
        ops.OpenDatFile(DatNeu);
        QElapsedTimer t;
        t.start();
        int failed = 0;
        for (int r = 0; r < n; ++r) {
            RecordedValue m;
            m.has[0] = m.has[1] = true;
            m.wert[0] = 20 + r * 0.1;
            m.wert[1] = 30 + r * 0.1;
            m.time = QDateTime::currentDateTime();
            failed += ops.WriteRecordedValue(m) != WriteError::NoError;
        }
        const double per = msPer(t, n);
        ops.CloseDatFile();
        std::printf("WriteMessung (pair + time, both synced): %8.3f ms per measurement (%d failed)\n", per, failed);
    }
    {
        const int n = 20002;  // a memory download of 10001 two-channel samples
        v.DownloadLaeuft = true;
        ops.OpenDatFile(DatNeu);
        QElapsedTimer t;
        t.start();
        int failed = 0;
        for (int r = 0; r < n; ++r) {
            v.AktWert[r % 2] = 20 + r * 0.1;
            failed += ops.WriteValue(r % 2) != 0;
        }
        ops.CloseDatFile();
        v.DownloadLaeuft = false;
        std::printf("download burst, %d records + close:   %8.2f ms in all (%d failed)\n", n, msPer(t, 1), failed);
    }
    return 0;
}
