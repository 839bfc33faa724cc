// tkv-thumbnail as a file manager runs it: pictures of one- and two-channel series at a
// small and a large size, and the inputs that must give no picture at all.
#include "base/core/V.h"
#include "files/core/HedFile.h"

#include <QtTest>

namespace {

const QString kProgram = QStringLiteral(TKV_BIN_DIR "/tkv-thumbnail");
const QColor kChannel1(255, 0, 255), kChannel2(0, 128, 0);

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// A series of `count` samples with limits 100 / -50; channel 1 climbs from 0 to 90,
// channel 2 (when there is one) stays near 40.
void series(const QString& base, int count, bool twoChannels) {
    HedData d;
    d.ObereGrenze = 100;
    d.UntereGrenze = -50;
    d.IntervallZeit = 1;
    d.AnzMesswerte = count;
    d.KanalModus = twoChannels ? 2 : 0;
    d.Day = 16;
    d.Month = 12;
    d.Year = 2026;
    d.Std = 11;
    d.Min = 19;
    QVERIFY(HedFile::write(base + QStringLiteral("HED"), d) == 0);
    QByteArray dat;
    for (int i = 0; i < count; ++i) {
        dat += "0," + QByteArray::number(90.0 * i / count) + "\r\n";
        if (twoChannels) dat += "1," + QByteArray::number(40 + (i % 20) / 10.0) + "\r\n";
    }
    writeFile(base + QStringLiteral("DAT"), dat);
}

int start(const QStringList& args, QString* err = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));   // the tool draws offscreen by itself
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(kProgram, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return -1;
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

int countPixels(const QImage& image, const QRect& range, const std::function<bool(QColor)>& fits) {
    int n = 0;
    for (int y = range.top(); y <= range.bottom(); ++y)
        for (int x = range.left(); x <= range.right(); ++x)
            if (fits(image.pixelColor(x, y))) ++n;
    return n;
}

bool dark(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }

}  // namespace

class TstThumbnail : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(QFileInfo(kProgram).isExecutable());
        series(path(QStringLiteral("eins.")), 300, false);
        series(path(QStringLiteral("zwei.")), 300, true);
        series(path(QStringLiteral("gross.")), MAX_SAMPLES, true);
    }

    void image_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("twoChannels");
        QTest::newRow("one channel, large, by header") << "eins.HED" << 256 << false;
        QTest::newRow("two channels, small, by values file") << "zwei.DAT" << 64 << true;
        QTest::newRow("two channels, at the text limit") << "zwei.HED" << 128 << true;
        QTest::newRow("10001 samples, by base name") << "gross" << 512 << true;
    }
    void image() {
        QFETCH(QString, input);
        QFETCH(int, size);
        QFETCH(bool, twoChannels);
        const QString off = path(QStringLiteral("bild-%1.png").arg(size));
        QFile::remove(off);
        QString err;
        QCOMPARE(start({QStringLiteral("-s"), QString::number(size), path(input), off}, &err), 0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QImage image(off);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), size);
        QVERIFY(image.height() <= size);
        const QRect everything = image.rect();
        QVERIFY(countPixels(image, everything, [](QColor c) { return c == kChannel1; }) > size / 4);
        const int green = countPixels(image, everything, [](QColor c) { return c == kChannel2; });
        QCOMPARE(green > size / 4, twoChannels);
        // Left of the value axis lie only its labels: none below 128 pixels of width.
        // The frame starts 15 hundredths of the height in; the time axis reaches 4 hundredths
        // further left.
        const int unit = size * 3 / 4 * 15 / 100;         // twips = pixels of the frame's left edge
        const int left = int(unit * 0.7) - 1;
        const int labels = countPixels(image, QRect(0, 0, left, image.height()), dark);
        if (size < 128) QCOMPARE(labels, 0);
        else QVERIFY(labels > 0);
    }

    // Nothing to draw: exit 1, no picture written, an existing picture left as it was.
    void noImage_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("hed");
        QTest::addColumn<QByteArray>("dat");
        QTest::newRow("damaged header") << "kaputt.HED" << QByteArray("8\r\n100\r\nxyz\r\n") << QByteArray("0,1\r\n");
        QTest::newRow("empty header") << "leer.HED" << QByteArray() << QByteArray("0,1\r\n");
        QTest::newRow("foreign file") << "fremd.HED" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QByteArray();
        QTest::newRow("no values file") << "ohnedat.HED" << QByteArray("-") << QByteArray("-");
        QTest::newRow("missing series") << "gibtsnicht.HED" << QByteArray("-") << QByteArray("-");
        QTest::newRow("a folder") << "ordner" << QByteArray("-") << QByteArray("-");
    }
    void noImage() {
        QFETCH(QString, input);
        QFETCH(QByteArray, hed);
        QFETCH(QByteArray, dat);
        const QString base = path(input).section(QLatin1Char('.'), 0, -2) + QLatin1Char('.');
        if (input == QLatin1String("ohnedat.HED")) {
            series(path(QStringLiteral("ohnedat.")), 5, false);
            QFile::remove(base + QStringLiteral("DAT"));
        } else if (input == QLatin1String("ordner")) {
            QDir(dir_.path()).mkpath(input);
        } else if (hed != "-") {
            writeFile(path(input), hed);
            writeFile(base + QStringLiteral("DAT"), dat);
        }
        const QString fresh = path(QStringLiteral("neu.png"));
        QFile::remove(fresh);
        QCOMPARE(start({QStringLiteral("-s"), QStringLiteral("128"), path(input), fresh}), 1);
        QVERIFY(!QFileInfo::exists(fresh));
        // An older picture of that name stays whole, and no temporary file is left beside it.
        const QString alt = path(QStringLiteral("alt.png"));
        writeFile(alt, "altes Bild");
        QCOMPARE(start({QStringLiteral("-s"), QStringLiteral("128"), path(input), alt}), 1);
        QFile f(alt);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("altes Bild"));
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("alt.png*"), QStringLiteral("neu.png*")}, QDir::Files),
                 QStringList{QStringLiteral("alt.png")});
    }

    void empty_values_and_bad_arguments() {
        // A header whose values file holds nothing is an empty series.
        series(path(QStringLiteral("ohnewerte.")), 0, true);
        QCOMPARE(start({QStringLiteral("-s"), QStringLiteral("128"), path(QStringLiteral("ohnewerte.HED")),
                         path(QStringLiteral("x.png"))}),
                 1);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("x.png"))));
        for (const QStringList& args : {QStringList{path(QStringLiteral("zwei.HED"))},
                                        QStringList{QStringLiteral("-s"), QStringLiteral("zehn"),
                                                    path(QStringLiteral("zwei.HED")), path(QStringLiteral("x.png"))},
                                        QStringList{QStringLiteral("-s"), QStringLiteral("5"),
                                                    path(QStringLiteral("zwei.HED")), path(QStringLiteral("x.png"))}})
            QCOMPARE(start(args), 2);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("x.png"))));
    }
};

QTEST_GUILESS_MAIN(TstThumbnail)
#include "tst_thumbnail.moc"
