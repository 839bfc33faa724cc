// tkv-thumbnail's work on a two-channel series of 10 001 samples: reading the series,
// drawing the curve offscreen and writing the PNG, at the sizes file managers ask for
// (128, 256, 512), in the process and as the whole program started anew. Prints the
// median and the slowest of 20 runs each. Run with QT_QPA_PLATFORM=offscreen.
//
//     bench_thumbnail [ORDNER]   keeps the series (eins, zwei, gross) in ORDNER
#include "Thumbnail.h"
#include "files/core/HedFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

bool createSeries(const QString& base, int count, bool twoChannels) {
    HedData d;
    d.ObereGrenze = 250;
    d.UntereGrenze = 0;
    d.IntervallZeit = 10;
    d.AnzMesswerte = count;
    d.KanalModus = twoChannels ? 2 : 0;
    d.Day = 16;
    d.Month = 12;
    d.Year = 2026;
    d.Std = 8;
    d.Min = 0;
    d.Description = QStringLiteral("Ofen 1");
    QByteArray dat;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / count;
        // A furnace heating up, holding and cooling; the second channel follows slower.
        const double oven = 20 + 200 * std::min(1.0, 3 * t) * (t > 0.7 ? 1 - (t - 0.7) / 0.35 : 1) + 3 * std::sin(i / 7.0);
        const double good = 20 + 170 * std::min(1.0, 2 * t) * (t > 0.75 ? 1 - (t - 0.75) / 0.3 : 1);
        dat += "0," + QByteArray::number(oven, 'f', 1) + "\r\n";
        if (twoChannels) dat += "1," + QByteArray::number(good, 'f', 1) + "\r\n";
    }
    QFile f(base + QStringLiteral("DAT"));
    return HedFile::write(base + QStringLiteral("HED"), d) == 0 && f.open(QIODevice::WriteOnly) &&
           f.write(dat) == dat.size();
}

struct Times {
    double median, max;
};

template <typename F>
Times miss(int n, const F& f) {
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        if (!f()) return {-1, -1};
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QDir d(argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path());
    if (!d.exists() && !QDir().mkpath(d.path())) return 1;
    if (!createSeries(d.filePath(QStringLiteral("eins.")), 2000, false) ||
        !createSeries(d.filePath(QStringLiteral("zwei.")), 2000, true) ||
        !createSeries(d.filePath(QStringLiteral("gross.")), 10001, true))
        return 1;
    const QString large = d.filePath(QStringLiteral("gross.HED"));
    const QString bin = QStringLiteral(TKV_BIN_DIR "/tkv-thumbnail");

    std::printf("tkv-thumbnail, 2 x 10001 values, 20 runs each (median / slowest, ms)\n");
    for (int size : {128, 256, 512}) {
        const QString off = d.filePath(QStringLiteral("gross-%1.png").arg(size));
        const Times inside = miss(20, [&] {
            QImage image;
            QString error;
            return Thumbnail::draw(large, size, image, error) && Thumbnail::writePng(image, off, error);
        });
        const Times process = miss(20, [&] {
            return QProcess::execute(bin, {QStringLiteral("-s"), QString::number(size), large, off}) == 0;
        });
        std::printf("  %4d px  read + draw + PNG %7.1f / %7.1f   whole program %7.1f / %7.1f\n", size, inside.median,
                    inside.max, process.median, process.max);
    }
    return 0;
}
