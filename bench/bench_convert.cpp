// tkv-convert's work without the process around it: one two-channel series of 10001
// samples to CSV (with and without a TIM file), then a folder of 200 such series.
// Prints time per series, series per second and MB/s written.
#include "files/core/CsvConvert.h"
#include "files/core/HedFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSamples = 10001;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool createSeries(const QString& base, bool withTim) {
    HedData d;
    d.ObereGrenze = 100;
    d.UntereGrenze = -50;
    d.IntervallZeit = 1;
    d.AnzMesswerte = kSamples;
    d.KanalModus = 2;
    d.Day = 16;
    d.Month = 12;
    d.Year = 2026;
    d.Std = 11;
    d.Min = 19;
    d.Description = QStringLiteral("Ofen 1");
    QByteArray dat, tim;
    dat.reserve(kSamples * 24);
    const QDateTime start(QDate(2026, 12, 16), QTime(11, 19, 0));
    for (int i = 0; i < kSamples; ++i) {
        dat += "0," + QByteArray::number(20.0 + (i % 200) / 10.0) + "\r\n";
        dat += "1," + QByteArray::number(-5.55 + (i % 97) / 100.0) + "\r\n";
        if (withTim) tim += TimeStamps::line(start.addMSecs(qint64(i) * 1000 + i % 7));
    }
    return HedFile::write(base + QStringLiteral("HED"), d) == 0 && writeFile(base + QStringLiteral("DAT"), dat) &&
           (!withTim || writeFile(base + QStringLiteral("TIM"), tim));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QDir d(dir.path());
    d.mkdir(QStringLiteral("out"));
    const QString out = d.filePath(QStringLiteral("out"));

    for (const bool withTim : {false, true}) {
        const QString base = d.filePath(withTim ? QStringLiteral("mit.") : QStringLiteral("ohne."));
        if (!createSeries(base, withTim)) return 1;
        QList<CsvConvert::Location> seriesList;
        QString error;
        if (!CsvConvert::find(base + QStringLiteral("HED"), seriesList, error)) return 1;
        std::vector<double> ms;
        qint64 bytes = 0;
        for (int rep = 0; rep < 30; ++rep) {
            QElapsedTimer t;
            t.start();
            const CsvConvert::Result e = CsvConvert::convert(seriesList.first(), out, true);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!e.ok || e.count != kSamples) {
                std::fprintf(stderr, "%s\n", qPrintable(e.error));
                return 1;
            }
            bytes = e.bytes;
        }
        std::printf("one series of 2 x %d samples %s TIM file: median %.2f ms, best %.2f ms, CSV %.0f kB\n", kSamples,
                    withTim ? "with   " : "without", median(ms), *std::min_element(ms.begin(), ms.end()), double(bytes) / 1024);
    }

    // A folder of 200 series, half of them with a TIM file.
    const QString folder = d.filePath(QStringLiteral("ordner"));
    d.mkdir(QStringLiteral("ordner"));
    for (int i = 0; i < 200; ++i)
        if (!createSeries(QDir(folder).filePath(QStringLiteral("serie%1.").arg(i, 3, 10, QLatin1Char('0'))), i % 2 == 0))
            return 1;
    QList<CsvConvert::Location> seriesList;
    QString error;
    QElapsedTimer t;
    t.start();
    if (!CsvConvert::find(folder, seriesList, error)) return 1;
    qint64 bytes = 0;
    for (const CsvConvert::Location& f : seriesList) {
        const CsvConvert::Result e = CsvConvert::convert(f, QString(), false);
        if (!e.ok) return 1;
        bytes += e.bytes;
    }
    const double s = double(t.nsecsElapsed()) / 1e9;
    std::printf("folder of %d series: %.2f s, %.0f series/s, %.1f MB/s written (%.1f MB)\n", int(seriesList.size()), s,
                double(seriesList.size()) / s, double(bytes) / 1e6 / s, double(bytes) / 1e6);
    return 0;
}
