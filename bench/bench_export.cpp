// Table export of a two-channel series with 10001 samples: time per export and file size.
#include "doubles/TestContext.h"
#include "doubles/FakeSubsystems.h"
#include "files/core/Export.h"
#include "measurement/core/StatisticsCalculator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    TestContext tc;
    V& v = tc.v;
    v.BasisName = dir.filePath(QStringLiteral("bench."));
    v.DatName = v.BasisName + QStringLiteral("DAT");
    constexpr int kSamples = 10001;
    {
        QFile f(v.DatName);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        QByteArray data;
        for (int i = 0; i < kSamples; ++i) {
            data += "0," + QByteArray::number(20.0 + (i % 200) / 10.0) + "\r\n";
            data += "1," + QByteArray::number(-5.5 + (i % 97) / 10.0) + "\r\n";
        }
        f.write(data);
    }
    v.KanalModus = 2;
    v.IntervallZeit = 1;
    v.ZeitSchritt = 1;
    v.ErsterWert = 1;
    v.LetzterWert = kSamples;
    // The program's own time labels (seconds shown, the step being below a minute).
    StatisticsCalculator statistics(v);
    const QString base = v.BasisName, datName = v.DatName;
    CallLog calls;
    FakeSeriesFiles files(v, calls);     // closes the values file after the export
    v.BasisName = base;
    v.DatName = datName;
    const ExportFields fields{QStringLiteral("Benchmark"), QStringLiteral("8"), QStringLiteral("0")};

    constexpr int kRuns = 20;
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const int result = ExportTabelle(tc.ctx, files, statistics, fields, true);
        ms.push_back(timer.nsecsElapsed() / 1e6);
        if (result != 0) {
            std::printf("export failed\n");
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    const qint64 size = QFile(v.BasisName + QStringLiteral("TAB")).size();
    std::printf("bench_export: %d two-channel samples, %d runs\n", kSamples, kRuns);
    std::printf("  median %.2f ms, min %.2f ms, max %.2f ms per export\n", ms[kRuns / 2], ms.front(), ms.back());
    std::printf("  export file %lld bytes, %.0f rows per second (median)\n", static_cast<long long>(size), kSamples / (ms[kRuns / 2] / 1000.0));
    return 0;
}
