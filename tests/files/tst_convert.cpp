// tkv-convert as a user runs it: a folder with one series of each header layout, series
// named in every way, existing CSV files, --out, --info, and the failures that must not
// stop the other series.
#include "base/core/DateValue.h"
#include "base/core/V.h"
#include "files/core/HedFile.h"

#include <QtTest>

#include <unistd.h>

namespace {

const QString kData = QStringLiteral(TKV_TEST_DATA);
const QString kProgram = QStringLiteral(TKV_BIN_DIR "/tkv-convert");

QByteArray content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

struct ProgramRun {
    int code = -1;
    QString out, err;
};

ProgramRun start(const QStringList& args, const QString& workFolder = QString()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("CET-1CEST,M3.5.0,M10.5.0/3"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    if (!workFolder.isEmpty()) p.setWorkingDirectory(workFolder);
    p.start(kProgram, args);
    ProgramRun l;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return l;
    l.code = p.exitCode();
    l.out = QString::fromUtf8(p.readAllStandardOutput());
    l.err = QString::fromUtf8(p.readAllStandardError());
    return l;
}

// The current layout: a two-channel Celsius series, start condition below 10 degrees on Kanal 1.
HedData fresh() {
    HedData d;
    d.ObereGrenze = 100;
    d.UntereGrenze = -50;
    d.IntervallZeit = 10;
    d.AnzMesswerte = 3;
    d.Schwelle = {10, 10, -200, -200, -200, -200};
    d.TriggerModus = {1, 0, 1, 1, 1, 1};
    d.Celsius = true;
    d.KanalModus = 2;
    d.Day = 15;
    d.Month = 3;
    d.Year = 2002;
    d.Std = 8;
    d.Min = 5;
    d.Description = QStringLiteral("Ofen 1\nzweite Zeile");
    return d;
}

const QByteArray kTwoChannel = "0,20\r\n1,30\r\n0,22.5\r\n1,31\r\n0,21\r\n1,32\r\n";

// One series of each header layout, the extensions in different letter case.
void createSeriesPair(const QDir& dir) {
    writeFile(dir.filePath("alt10.HED"), content(kData + "/hed_v10.HED"));
    writeFile(dir.filePath("alt10.DAT"), "0,20.5\r\n0,21\r\n");
    writeFile(dir.filePath("alt20.hed"), content(kData + "/hed_v20.HED"));
    writeFile(dir.filePath("alt20.dat"), "0,70\r\n1,71.5\r\n0,72\r\n1,73\r\n");
    QByteArray v21 = HedFile::format(fresh());
    v21.replace(0, 5, "-2100");
    writeFile(dir.filePath("neu21.HED"), v21);
    writeFile(dir.filePath("neu21.Dat"), kTwoChannel);
    writeFile(dir.filePath("neu25.HED"), HedFile::format(fresh()));
    writeFile(dir.filePath("neu25.DAT"), kTwoChannel);
    writeFile(dir.filePath("neu25.TIM"),
             "2002-03-15T08:05:01.250+01:00\r\n2002-03-15T08:05:11.248+01:00\r\n2002-03-15T08:05:21.251+01:00\r\n");
}

const QByteArray kAlt10 =
    "Zeit,Nr,Kanal 1 (\xc2\xb0" "C),Kanal 2 (\xc2\xb0" "C)\r\n"
    "1996-06-05T07:08:00+02:00,1,20.5,\r\n"
    "1996-06-05T07:09:00+02:00,2,21,\r\n";
const QByteArray kAlt20 =
    "Zeit,Nr,Kanal 1 (\xc2\xb0" "F),Kanal 2 (\xc2\xb0" "F)\r\n"
    "1999-12-01T23:59:00+01:00,1,70,71.5\r\n"
    "1999-12-01T23:59:05+01:00,2,72,73\r\n";
const QByteArray kNew21 =
    "Zeit,Nr,Kanal 1 (\xc2\xb0" "C),Kanal 2 (\xc2\xb0" "C)\r\n"
    "2002-03-15T08:05:00+01:00,1,20,30\r\n"
    "2002-03-15T08:05:10+01:00,2,22.5,31\r\n"
    "2002-03-15T08:05:20+01:00,3,21,32\r\n";
const QByteArray kNew25 =
    "Zeit,Nr,Kanal 1 (\xc2\xb0" "C),Kanal 2 (\xc2\xb0" "C)\r\n"
    "2002-03-15T08:05:01.250+01:00,1,20,30\r\n"
    "2002-03-15T08:05:11.248+01:00,2,22.5,31\r\n"
    "2002-03-15T08:05:21.251+01:00,3,21,32\r\n";

}  // namespace

class TstConvert : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QFileInfo(kProgram).isExecutable(), qPrintable(kProgram)); }

    void folderWithEveryLayout() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        createSeriesPair(dir);
        const ProgramRun l = start({tmp.path()});
        QCOMPARE(l.code, 0);
        QCOMPARE(l.err, QString());
        QCOMPARE(content(dir.filePath("alt10.csv")), kAlt10);
        QCOMPARE(content(dir.filePath("alt20.csv")), kAlt20);
        QCOMPARE(content(dir.filePath("neu21.csv")), kNew21);
        QCOMPARE(content(dir.filePath("neu25.csv")), kNew25);
        const QStringList lines = l.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(3), dir.filePath("neu25.DAT") + " -> " + dir.filePath("neu25.csv") +
                                  ": 3 Messungen, Zeiten aus der TIM-Datei");
        QVERIFY(lines.at(0).endsWith(": 2 Messungen, Zeiten berechnet"));
    }

    void namedByHeaderValuesOrBase_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("header") << QStringList{"alt20.hed"};
        QTest::newRow("values") << QStringList{"alt20.dat"};
        QTest::newRow("base") << QStringList{"alt20"};
        QTest::newRow("base with point") << QStringList{"alt20."};
        QTest::newRow("header and values once") << QStringList{"alt20.hed", "./alt20.dat", "alt20"};
    }
    void namedByHeaderValuesOrBase() {
        QFETCH(QStringList, args);
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        createSeriesPair(dir);
        const ProgramRun l = start(args, tmp.path());
        QCOMPARE(l.code, 0);
        QCOMPARE(l.out.count(QLatin1Char('\n')), 1);
        QCOMPARE(content(dir.filePath("alt20.csv")), kAlt20);
        QCOMPARE(dir.entryList({"*.csv"}), QStringList{"alt20.csv"});
    }

    void existingCsvOnlyWithForce() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        createSeriesPair(dir);
        writeFile(dir.filePath("alt10.csv"), "meins");
        ProgramRun l = start({tmp.path()});
        QCOMPARE(l.code, 1);
        QCOMPARE(l.err, dir.filePath("alt10.csv") + ": CSV-Datei gibt es schon (überschreiben mit --force)\n");
        QCOMPARE(content(dir.filePath("alt10.csv")), QByteArray("meins"));
        QCOMPARE(content(dir.filePath("alt20.csv")), kAlt20);  // the others are converted all the same
        QCOMPARE(l.out.count(QLatin1Char('\n')), 3);

        l = start({"--force", tmp.path()});
        QCOMPARE(l.code, 0);
        QCOMPARE(content(dir.filePath("alt10.csv")), kAlt10);

        // A link in place of the CSV is not followed without --force either.
        QFile::remove(dir.filePath("alt10.csv"));
        QVERIFY(QFile::link(dir.filePath("ziel"), dir.filePath("alt10.csv")));
        l = start({dir.filePath("alt10.HED")});
        QCOMPARE(l.code, 1);
        QVERIFY(!QFileInfo::exists(dir.filePath("ziel")));
    }

    void outFolder() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        createSeriesPair(dir);
        QVERIFY(dir.mkdir("csv"));
        ProgramRun l = start({"--out", dir.filePath("csv"), dir.filePath("alt10.HED"), dir.filePath("neu25")});
        QCOMPARE(l.code, 0);
        QCOMPARE(content(dir.filePath("csv/alt10.csv")), kAlt10);
        QCOMPARE(content(dir.filePath("csv/neu25.csv")), kNew25);
        QVERIFY(dir.entryList({"*.csv"}).isEmpty());

        l = start({"--out", dir.filePath("fehlt"), dir.filePath("alt10.HED")});
        QCOMPARE(l.code, 1);
        QCOMPARE(l.err, dir.filePath("fehlt") + ": Ausgabeordner gibt es nicht\n");

        // Two series of one name from two folders would land on one CSV: the second is refused.
        QVERIFY(dir.mkdir("b"));
        QVERIFY(QFile::copy(dir.filePath("alt10.HED"), dir.filePath("b/alt10.HED")));
        QVERIFY(QFile::copy(dir.filePath("alt10.DAT"), dir.filePath("b/alt10.DAT")));
        QVERIFY(dir.mkdir("csv2"));
        l = start({"--force", "--out", dir.filePath("csv2"), dir.filePath("alt10.HED"), dir.filePath("b/alt10.HED")});
        QCOMPARE(l.code, 1);
        QVERIFY(l.err.contains("eine andere Messreihe dieses Aufrufs hat denselben Namen"));
    }

    void unwritableOutFolder() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        createSeriesPair(dir);
        QString out = dir.filePath("nurlesen");
        if (geteuid() == 0) {
            out = QStringLiteral("/proc");  // not even root may create files there
        } else {
            QVERIFY(dir.mkdir("nurlesen"));
            QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        const ProgramRun l = start({"--out", out, dir.filePath("alt10.HED")});
        QCOMPARE(l.code, 1);
        QVERIFY2(l.err.startsWith(QDir(out).filePath("alt10.csv") + ": CSV-Datei kann nicht geschrieben werden ("), qPrintable(l.err));
    }

    // Each failure names its file and reason; the good series of the same call is converted.
    void failuresPerFile() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        createSeriesPair(dir);
        writeFile(dir.filePath("kaputt.HED"), content(kData + "/bad_text.HED"));
        writeFile(dir.filePath("kaputt.DAT"), "0,1\r\n");
        writeFile(dir.filePath("ohneWerte.HED"), HedFile::format(fresh()));
        writeFile(dir.filePath("notiz.txt"), "hallo");
        QVERIFY(dir.mkdir("leer"));
        const ProgramRun l = start({dir.filePath("fehlt.HED"), dir.filePath("leer"), dir.filePath("notiz.txt"),
                               dir.filePath("kaputt.HED"), dir.filePath("ohneWerte.HED"), dir.filePath("alt10.HED")});
        QCOMPARE(l.code, 1);
        QCOMPARE(l.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 QStringList({dir.filePath("fehlt.HED") + ": Datei oder Ordner nicht gefunden",
                              dir.filePath("leer") + ": keine Messreihe im Ordner",
                              dir.filePath("notiz.txt") +
                                  ": keine Messreihe (erwartet wird eine .HED- oder .DAT-Datei, ihr Name ohne Endung oder ein Ordner)",
                              dir.filePath("kaputt.HED") + ": unbekanntes Datenformat",
                              dir.filePath("ohneWerte.HED") + ": Wertedatei (.DAT) fehlt"}));
        QCOMPARE(content(dir.filePath("alt10.csv")), kAlt10);
        QVERIFY(!QFileInfo::exists(dir.filePath("kaputt.csv")));
    }

    void timThatDoesNotFitIsNamed() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        createSeriesPair(dir);
        writeFile(dir.filePath("neu25.TIM"), "2002-03-15T08:05:01.250+01:00\r\n");
        const ProgramRun l = start({dir.filePath("neu25.HED")});
        QCOMPARE(l.code, 0);
        QVERIFY2(l.out.endsWith(": 3 Messungen, Zeiten berechnet (Zeiten aus Startzeit und Intervall berechnet, "
                                "die TIM-Datei passt nicht: 1 Zeilen für 3 Messungen)\n"),
                 qPrintable(l.out));
        QCOMPARE(content(dir.filePath("neu25.csv")), kNew21);
    }

    void badArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown option") << QStringList{"--bunt", "alt10"};
        QTest::newRow("out without folder") << QStringList{"--out"};
        QTest::newRow("only options") << QStringList{"--force", "--info"};
    }
    void badArguments() {
        QFETCH(QStringList, args);
        const ProgramRun l = start(args);
        QCOMPARE(l.code, 2);
        QVERIFY(l.err.contains("Aufruf: tkv-convert [--out ORDNER] [--force] [--info] MESSREIHE_ODER_ORDNER..."));
        QCOMPARE(l.out, QString());
    }

    void info() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        createSeriesPair(dir);
        const ProgramRun l = start({"--info", dir.filePath("neu25.HED")});
        QCOMPARE(l.code, 0);
        const QString expected = QStringLiteral(
            "Dateiname:  %1\n"
            "obere Temperaturgrenze  = 100 °C\n"
            "untere Temperaturgrenze  = -50 °C\n"
            "Intervallzeit  = 10 sek\n"
            "Anzahl Messwerte = 3\n"
            "Start-Datum = 15.03.02\n"
            "Start-Zeit = 08:05\n"
            "Kanal 1\n"
            "Triggerschwelle  = 10 °C\n"
            "Die Messung wurde gestartet nach dem Unterschreiten der Triggerschwelle\n"
            "kleinste Temperatur  = 20.0 °C\n"
            "größte Temperatur  = 22.5 °C\n"
            "Durchschnitts-Temperatur  = 21.2 °C\n"
            "Kanal 2\n"
            "Triggerschwelle  = - °C\n"
            "Die Messung wurde gestartet ohne Triggerschwelle\n"
            "kleinste Temperatur  = 30.0 °C\n"
            "größte Temperatur  = 32.0 °C\n"
            "Durchschnitts-Temperatur  = 31.0 °C\n"
            "Ofen 1\n"
            "zweite Zeile\n").arg(dir.filePath("neu25.DAT"));
        QCOMPARE(l.out, expected);
        QVERIFY(dir.entryList({"*.csv"}).isEmpty());

        // A one-channel series on Kanal 1 shows only its block; a damaged header fails alone.
        writeFile(dir.filePath("kaputt.HED"), content(kData + "/bad_text.HED"));
        writeFile(dir.filePath("kaputt.DAT"), "");
        const ProgramRun two = start({"--info", dir.filePath("kaputt.HED"), dir.filePath("alt10.HED")});
        QCOMPARE(two.code, 1);
        QCOMPARE(two.err, dir.filePath("kaputt.HED") + ": unbekanntes Datenformat\n");
        QVERIFY(two.out.contains("Kanal 1\n"));
        QVERIFY(!two.out.contains("Kanal 2\n"));
        QVERIFY(two.out.contains("kleinste Temperatur  = 20.5 °C\ngrößte Temperatur  = 21.0 °C\n"));
    }
};

QTEST_GUILESS_MAIN(TstConvert)
#include "tst_convert.moc"
