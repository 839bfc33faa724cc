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

bool schreibe(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool legeSerieAn(const QString& basis, bool mitTim) {
    HedDaten d;
    d.ObereGrenze = 100;
    d.UntereGrenze = -50;
    d.IntervallZeit = 1;
    d.AnzMesswerte = kSamples;
    d.KanalModus = 2;
    d.Tag = 16;
    d.Monat = 12;
    d.Jahr = 2026;
    d.Std = 11;
    d.Min = 19;
    d.Beschreibung = QStringLiteral("Ofen 1");
    QByteArray dat, tim;
    dat.reserve(kSamples * 24);
    const QDateTime start(QDate(2026, 12, 16), QTime(11, 19, 0));
    for (int i = 0; i < kSamples; ++i) {
        dat += "0," + QByteArray::number(20.0 + (i % 200) / 10.0) + "\r\n";
        dat += "1," + QByteArray::number(-5.55 + (i % 97) / 100.0) + "\r\n";
        if (mitTim) tim += TimeStamps::zeile(start.addMSecs(qint64(i) * 1000 + i % 7));
    }
    return HedFile::write(basis + QStringLiteral("HED"), d) == 0 && schreibe(basis + QStringLiteral("DAT"), dat) &&
           (!mitTim || schreibe(basis + QStringLiteral("TIM"), tim));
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

    for (const bool mitTim : {false, true}) {
        const QString basis = d.filePath(mitTim ? QStringLiteral("mit.") : QStringLiteral("ohne."));
        if (!legeSerieAn(basis, mitTim)) return 1;
        QList<CsvConvert::Fundstelle> serien;
        QString fehler;
        if (!CsvConvert::finde(basis + QStringLiteral("HED"), serien, fehler)) return 1;
        std::vector<double> ms;
        qint64 bytes = 0;
        for (int rep = 0; rep < 30; ++rep) {
            QElapsedTimer t;
            t.start();
            const CsvConvert::Ergebnis e = CsvConvert::konvertiere(serien.first(), out, true);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!e.ok || e.anzahl != kSamples) {
                std::fprintf(stderr, "%s\n", qPrintable(e.fehler));
                return 1;
            }
            bytes = e.bytes;
        }
        std::printf("one series of 2 x %d samples %s TIM file: median %.2f ms, best %.2f ms, CSV %.0f kB\n", kSamples,
                    mitTim ? "with   " : "without", median(ms), *std::min_element(ms.begin(), ms.end()), double(bytes) / 1024);
    }

    // A folder of 200 series, half of them with a TIM file.
    const QString ordner = d.filePath(QStringLiteral("ordner"));
    d.mkdir(QStringLiteral("ordner"));
    for (int i = 0; i < 200; ++i)
        if (!legeSerieAn(QDir(ordner).filePath(QStringLiteral("serie%1.").arg(i, 3, 10, QLatin1Char('0'))), i % 2 == 0))
            return 1;
    QList<CsvConvert::Fundstelle> serien;
    QString fehler;
    QElapsedTimer t;
    t.start();
    if (!CsvConvert::finde(ordner, serien, fehler)) return 1;
    qint64 bytes = 0;
    for (const CsvConvert::Fundstelle& f : serien) {
        const CsvConvert::Ergebnis e = CsvConvert::konvertiere(f, QString(), false);
        if (!e.ok) return 1;
        bytes += e.bytes;
    }
    const double s = double(t.nsecsElapsed()) / 1e9;
    std::printf("folder of %d series: %.2f s, %.0f series/s, %.1f MB/s written (%.1f MB)\n", int(serien.size()), s,
                double(serien.size()) / s, double(bytes) / 1e6 / s, double(bytes) / 1e6);
    return 0;
}
