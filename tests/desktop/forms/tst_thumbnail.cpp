// tkv-thumbnail as a file manager runs it: pictures of one- and two-channel series at a
// small and a large size, and the inputs that must give no picture at all.
#include "base/core/V.h"
#include "files/core/HedFile.h"

#include <QtTest>

namespace {

const QString kProgramm = QStringLiteral(TKV_BIN_DIR "/tkv-thumbnail");
const QColor kKanal1(255, 0, 255), kKanal2(0, 128, 0);

void schreibe(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// A series of `anzahl` samples with limits 100 / -50; channel 1 climbs from 0 to 90,
// channel 2 (when there is one) stays near 40.
void serie(const QString& basis, int anzahl, bool zweiKanaele) {
    HedDaten d;
    d.ObereGrenze = 100;
    d.UntereGrenze = -50;
    d.IntervallZeit = 1;
    d.AnzMesswerte = anzahl;
    d.KanalModus = zweiKanaele ? 2 : 0;
    d.Tag = 16;
    d.Monat = 12;
    d.Jahr = 2026;
    d.Std = 11;
    d.Min = 19;
    QVERIFY(HedFile::write(basis + QStringLiteral("HED"), d) == 0);
    QByteArray dat;
    for (int i = 0; i < anzahl; ++i) {
        dat += "0," + QByteArray::number(90.0 * i / anzahl) + "\r\n";
        if (zweiKanaele) dat += "1," + QByteArray::number(40 + (i % 20) / 10.0) + "\r\n";
    }
    schreibe(basis + QStringLiteral("DAT"), dat);
}

int starte(const QStringList& args, QString* err = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));   // the tool draws offscreen by itself
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(kProgramm, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return -1;
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

int zaehle(const QImage& bild, const QRect& bereich, const std::function<bool(QColor)>& passt) {
    int n = 0;
    for (int y = bereich.top(); y <= bereich.bottom(); ++y)
        for (int x = bereich.left(); x <= bereich.right(); ++x)
            if (passt(bild.pixelColor(x, y))) ++n;
    return n;
}

bool dunkel(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }

}  // namespace

class TstThumbnail : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString pfad(const QString& name) const { return QDir(dir_.path()).filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(QFileInfo(kProgramm).isExecutable());
        serie(pfad(QStringLiteral("eins.")), 300, false);
        serie(pfad(QStringLiteral("zwei.")), 300, true);
        serie(pfad(QStringLiteral("gross.")), MAX_SAMPLES, true);
    }

    void bild_data() {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<int>("groesse");
        QTest::addColumn<bool>("zweiKanaele");
        QTest::newRow("one channel, large, by header") << "eins.HED" << 256 << false;
        QTest::newRow("two channels, small, by values file") << "zwei.DAT" << 64 << true;
        QTest::newRow("two channels, at the text limit") << "zwei.HED" << 128 << true;
        QTest::newRow("10001 samples, by base name") << "gross" << 512 << true;
    }
    void bild() {
        QFETCH(QString, eingabe);
        QFETCH(int, groesse);
        QFETCH(bool, zweiKanaele);
        const QString aus = pfad(QStringLiteral("bild-%1.png").arg(groesse));
        QFile::remove(aus);
        QString err;
        QCOMPARE(starte({QStringLiteral("-s"), QString::number(groesse), pfad(eingabe), aus}, &err), 0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QImage bild(aus);
        QVERIFY(!bild.isNull());
        QCOMPARE(bild.width(), groesse);
        QVERIFY(bild.height() <= groesse);
        const QRect alles = bild.rect();
        QVERIFY(zaehle(bild, alles, [](QColor c) { return c == kKanal1; }) > groesse / 4);
        const int gruen = zaehle(bild, alles, [](QColor c) { return c == kKanal2; });
        QCOMPARE(gruen > groesse / 4, zweiKanaele);
        // Left of the value axis lie only its labels: none below 128 pixels of width.
        // The frame starts 15 hundredths of the height in; the time axis reaches 4 hundredths
        // further left.
        const int einheit = groesse * 3 / 4 * 15 / 100;   // twips = pixels of the frame's left edge
        const int links = int(einheit * 0.7) - 1;
        const int labels = zaehle(bild, QRect(0, 0, links, bild.height()), dunkel);
        if (groesse < 128) QCOMPARE(labels, 0);
        else QVERIFY(labels > 0);
    }

    // Nothing to draw: exit 1, no picture written, an existing picture left as it was.
    void keinBild_data() {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QByteArray>("hed");
        QTest::addColumn<QByteArray>("dat");
        QTest::newRow("damaged header") << "kaputt.HED" << QByteArray("8\r\n100\r\nxyz\r\n") << QByteArray("0,1\r\n");
        QTest::newRow("empty header") << "leer.HED" << QByteArray() << QByteArray("0,1\r\n");
        QTest::newRow("foreign file") << "fremd.HED" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QByteArray();
        QTest::newRow("no values file") << "ohnedat.HED" << QByteArray("-") << QByteArray("-");
        QTest::newRow("missing series") << "gibtsnicht.HED" << QByteArray("-") << QByteArray("-");
        QTest::newRow("a folder") << "ordner" << QByteArray("-") << QByteArray("-");
    }
    void keinBild() {
        QFETCH(QString, eingabe);
        QFETCH(QByteArray, hed);
        QFETCH(QByteArray, dat);
        const QString basis = pfad(eingabe).section(QLatin1Char('.'), 0, -2) + QLatin1Char('.');
        if (eingabe == QLatin1String("ohnedat.HED")) {
            serie(pfad(QStringLiteral("ohnedat.")), 5, false);
            QFile::remove(basis + QStringLiteral("DAT"));
        } else if (eingabe == QLatin1String("ordner")) {
            QDir(dir_.path()).mkpath(eingabe);
        } else if (hed != "-") {
            schreibe(pfad(eingabe), hed);
            schreibe(basis + QStringLiteral("DAT"), dat);
        }
        const QString neu = pfad(QStringLiteral("neu.png"));
        QFile::remove(neu);
        QCOMPARE(starte({QStringLiteral("-s"), QStringLiteral("128"), pfad(eingabe), neu}), 1);
        QVERIFY(!QFileInfo::exists(neu));
        // An older picture of that name stays whole, and no temporary file is left beside it.
        const QString alt = pfad(QStringLiteral("alt.png"));
        schreibe(alt, "altes Bild");
        QCOMPARE(starte({QStringLiteral("-s"), QStringLiteral("128"), pfad(eingabe), alt}), 1);
        QFile f(alt);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("altes Bild"));
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("alt.png*"), QStringLiteral("neu.png*")}, QDir::Files),
                 QStringList{QStringLiteral("alt.png")});
    }

    void empty_values_and_bad_arguments() {
        // A header whose values file holds nothing is an empty series.
        serie(pfad(QStringLiteral("ohnewerte.")), 0, true);
        QCOMPARE(starte({QStringLiteral("-s"), QStringLiteral("128"), pfad(QStringLiteral("ohnewerte.HED")),
                         pfad(QStringLiteral("x.png"))}),
                 1);
        QVERIFY(!QFileInfo::exists(pfad(QStringLiteral("x.png"))));
        for (const QStringList& args : {QStringList{pfad(QStringLiteral("zwei.HED"))},
                                        QStringList{QStringLiteral("-s"), QStringLiteral("zehn"),
                                                    pfad(QStringLiteral("zwei.HED")), pfad(QStringLiteral("x.png"))},
                                        QStringList{QStringLiteral("-s"), QStringLiteral("5"),
                                                    pfad(QStringLiteral("zwei.HED")), pfad(QStringLiteral("x.png"))}})
            QCOMPARE(starte(args), 2);
        QVERIFY(!QFileInfo::exists(pfad(QStringLiteral("x.png"))));
    }
};

QTEST_GUILESS_MAIN(TstThumbnail)
#include "tst_thumbnail.moc"
