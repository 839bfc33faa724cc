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

bool legeSerieAn(const QString& basis, int anzahl, bool zweiKanaele) {
    HedDaten d;
    d.ObereGrenze = 250;
    d.UntereGrenze = 0;
    d.IntervallZeit = 10;
    d.AnzMesswerte = anzahl;
    d.KanalModus = zweiKanaele ? 2 : 0;
    d.Tag = 16;
    d.Monat = 12;
    d.Jahr = 2026;
    d.Std = 8;
    d.Min = 0;
    d.Beschreibung = QStringLiteral("Ofen 1");
    QByteArray dat;
    for (int i = 0; i < anzahl; ++i) {
        const double t = double(i) / anzahl;
        // A furnace heating up, holding and cooling; the second channel follows slower.
        const double ofen = 20 + 200 * std::min(1.0, 3 * t) * (t > 0.7 ? 1 - (t - 0.7) / 0.35 : 1) + 3 * std::sin(i / 7.0);
        const double gut = 20 + 170 * std::min(1.0, 2 * t) * (t > 0.75 ? 1 - (t - 0.75) / 0.3 : 1);
        dat += "0," + QByteArray::number(ofen, 'f', 1) + "\r\n";
        if (zweiKanaele) dat += "1," + QByteArray::number(gut, 'f', 1) + "\r\n";
    }
    QFile f(basis + QStringLiteral("DAT"));
    return HedFile::write(basis + QStringLiteral("HED"), d) == 0 && f.open(QIODevice::WriteOnly) &&
           f.write(dat) == dat.size();
}

struct Zeiten {
    double median, max;
};

template <typename F>
Zeiten miss(int n, const F& f) {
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
    if (!legeSerieAn(d.filePath(QStringLiteral("eins.")), 2000, false) ||
        !legeSerieAn(d.filePath(QStringLiteral("zwei.")), 2000, true) ||
        !legeSerieAn(d.filePath(QStringLiteral("gross.")), 10001, true))
        return 1;
    const QString gross = d.filePath(QStringLiteral("gross.HED"));
    const QString bin = QStringLiteral(TKV_BIN_DIR "/tkv-thumbnail");

    std::printf("tkv-thumbnail, 2 x 10001 values, 20 runs each (median / slowest, ms)\n");
    for (int groesse : {128, 256, 512}) {
        const QString aus = d.filePath(QStringLiteral("gross-%1.png").arg(groesse));
        const Zeiten innen = miss(20, [&] {
            QImage bild;
            QString fehler;
            return Thumbnail::zeichne(gross, groesse, bild, fehler) && Thumbnail::schreibePng(bild, aus, fehler);
        });
        const Zeiten prozess = miss(20, [&] {
            return QProcess::execute(bin, {QStringLiteral("-s"), QString::number(groesse), gross, aus}) == 0;
        });
        std::printf("  %4d px  read + draw + PNG %7.1f / %7.1f   whole program %7.1f / %7.1f\n", groesse, innen.median,
                    innen.max, prozess.median, prozess.max);
    }
    return 0;
}
