// The header file: the current layout written byte for byte, every layout read back, the
// damaged headers refused, and a failed write that leaves the old header in place.
#include "base/core/DateValue.h"
#include "base/core/V.h"
#include "files/core/HedFile.h"
#include "files/core/ItemReader.h"
#include "files/core/WholeRecords.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kData = QStringLiteral(TKV_TEST_DATA);

// The one-channel Celsius series of the file-format example.
HedData example() {
    V v;
    v.ObereGrenze = 100;
    v.UntereGrenze = -50;
    v.IntervallZeit = 10;
    v.AnzMesswerte = 3;
    v.Schwelle = {10, 10, -200, -200, -200, -200, 0};
    v.TriggerModus = {0, 0, 1, 1, 1, 1, 0};
    v.Celsius = true;
    v.KanalModus = 1;
    v.StartDatumZeit = DateValue::DateSerial(2002, 3, 15) + DateValue::TimeSerial(8, 5, 0);
    HedData d = HedFile::fromV(v);
    d.Description = QStringLiteral("Ofen 1");
    return d;
}

HedReading read(const QByteArray& bytes, const HedData& start = HedData{}) {
    ItemReader r(bytes);
    return HedFile::parse(r, start);
}

QByteArray fileBytes(const QString& name) {
    QFile f(kData + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A disk on which no new file can get its data: syncing the temporary header fails.
WholeRecords::Calls gReal;
int noNewHeader(int fd) {
    char buf[4096];
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), buf, sizeof buf - 1);
    if (n > 0 && !QByteArray(buf, int(n)).endsWith(".HED")) {
        errno = ENOSPC;
        return -1;
    }
    return gReal.fsync(fd);
}

// A write that writes nothing and reports no error, counted; after many calls it gives up
// with an error, so a writer that retries it forever shows as a wrong count, not a hang.
int gEmptyWrites = 0;
ssize_t writesNothing(int, const void*, size_t) {
    if (++gEmptyWrites > 1000) {
        errno = EIO;
        return -1;
    }
    return 0;
}

}  // namespace

class TstHedFile : public QObject {
    Q_OBJECT
private slots:
    void workedExampleBytes() {
        const QStringList lines = {
            "-2500", "01000", "-00500", "00010", "00003",
            "00100", "0", "00100", "0", "0", "0", "0", "",
            "-02000", "1", "-02000", "1", "0", "0", "0", "",
            "-02000", "1", "-02000", "1", "0", "0", "0", "",
            "-1", "1", "15", "03", "2002", "08", "05", "Ofen 1"};
        QCOMPARE(lines.size(), 37);
        QCOMPARE(QString::fromLatin1(HedFile::format(example())), lines.join("\r\n") + "\r\n");
    }

    void workedExampleReadBack() {
        const HedData d = example();
        const HedReading L = read(HedFile::format(d));
        QVERIFY(L.ok);
        QCOMPARE(L.version, 25);
        QCOMPARE(int(L.readBack.count()), HedField::Count);
        QCOMPARE(L.data.ObereGrenze, 100.0);
        QCOMPARE(L.data.UntereGrenze, -50.0);
        QCOMPARE(L.data.IntervallZeit, 10.0);
        QCOMPARE(L.data.AnzMesswerte, 3);
        QCOMPARE(L.data.Schwelle, d.Schwelle);
        QCOMPARE(L.data.TriggerModus, d.TriggerModus);
        QCOMPARE(L.data.Celsius, true);
        QCOMPARE(L.data.KanalModus, 1);
        QCOMPARE(QList<int>({L.data.Day, L.data.Month, L.data.Year, L.data.Std, L.data.Min}),
                 QList<int>({15, 3, 2002, 8, 5}));
        QCOMPARE(L.data.Description, QStringLiteral("Ofen 1"));
    }

    // Every field the writer has, changed from its default, survives a write and a read.
    void roundTripEveryField() {
        HedData d = example();
        d.ObereGrenze = 25.5;
        d.UntereGrenze = -0.5;
        d.Schwelle = {1.5, -3, 100, 0.1, 1150, -199.9};
        d.TriggerModus = {1, 2, 0, 1, 2, 0};
        d.Verknuepfung = {1, 0, 1};
        d.Beep = {true, false, true};
        d.LaunchPrg = {false, true, true};
        d.PrgLine = {QStringLiteral("beep"), QStringLiteral("/usr/bin/notify-send Ofen"), QString::fromUtf8("Größe")};
        d.Celsius = false;
        d.KanalModus = 2;
        d.Description = QString::fromUtf8("Zeile 1\n\nÜberschrift\n");
        const HedReading L = read(HedFile::format(d));
        QVERIFY(L.ok);
        QCOMPARE(L.data.ObereGrenze, 25.5);
        QCOMPARE(L.data.UntereGrenze, -0.5);
        QCOMPARE(L.data.Schwelle, d.Schwelle);
        QCOMPARE(L.data.TriggerModus, d.TriggerModus);
        QCOMPARE(L.data.Verknuepfung, d.Verknuepfung);
        QCOMPARE(L.data.Beep, d.Beep);
        QCOMPARE(L.data.LaunchPrg, d.LaunchPrg);
        QCOMPARE(L.data.PrgLine, d.PrgLine);
        QCOMPARE(L.data.Celsius, false);
        QCOMPARE(L.data.KanalModus, 2);
        QCOMPARE(L.data.Description, d.Description);     // empty lines and the final break kept, nothing added
    }

    void scaledAndRounded_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("readBack");
        QTest::newRow("threshold -200") << "threshold" << -200.0 << "-02000" << -200.0;
        QTest::newRow("threshold -0.5") << "threshold" << -0.5 << "-00005" << -0.5;
        QTest::newRow("threshold 25.55") << "threshold" << 25.55 << "00256" << 25.6;
        QTest::newRow("upper 1150") << "upper" << 1150.0 << "11500" << 1150.0;
        QTest::newRow("lower -0.04") << "lower" << -0.04 << "00000" << 0.0;
    }
    void scaledAndRounded() {
        QFETCH(QString, what);
        QFETCH(double, value);
        QFETCH(QString, line);
        QFETCH(double, readBack);
        HedData d = example();
        int lineNo = 0;
        if (what == "interval") { d.IntervallZeit = value; lineNo = 4; }
        if (what == "threshold") { d.Schwelle[3] = value; lineNo = 16; }
        if (what == "upper") { d.ObereGrenze = value; lineNo = 2; }
        if (what == "lower") { d.UntereGrenze = value; lineNo = 3; }
        const QByteArray bytes = HedFile::format(d);
        QCOMPARE(QString::fromLatin1(bytes.split('\n').at(lineNo - 1)), line + "\r");
        const HedReading L = read(bytes);
        QVERIFY(L.ok);
        const double got = what == "interval" ? L.data.IntervallZeit
                         : what == "threshold" ? L.data.Schwelle[3]
                         : what == "upper" ? L.data.ObereGrenze : L.data.UntereGrenze;
        QCOMPARE(got, readBack);
    }

    // A whole interval keeps its "00000" line; one with a fraction is written with its
    // decimals and comes back exactly, as it was typed.
    void interval_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("0.1") << 0.1 << QByteArray("0.1");
        QTest::newRow("0.4") << 0.4 << QByteArray("0.4");
        QTest::newRow("0.5") << 0.5 << QByteArray("0.5");
        QTest::newRow("2.5") << 2.5 << QByteArray("2.5");
        QTest::newRow("1/3") << 1.0 / 3 << QByteArray("0.3333333333333333");
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
        QTest::newRow("1") << 1.0 << QByteArray("00001");
        QTest::newRow("60") << 60.0 << QByteArray("00060");
        QTest::newRow("32000") << 32000.0 << QByteArray("32000");
        QTest::newRow("0") << 0.0 << QByteArray("00000");
    }
    void interval() {
        QFETCH(double, value);
        QFETCH(QByteArray, line);
        HedData d = example();
        d.IntervallZeit = value;
        const QByteArray bytes = HedFile::format(d);
        QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.at(3), line + "\r");
        lines[3] = "00010\r";
        QCOMPARE(lines.join('\n'), HedFile::format(example()));   // nothing else changes
        const HedReading L = read(bytes);
        QVERIFY(L.ok);
        // Exactly, not within QCOMPARE's tolerance.
        QVERIFY2(L.data.IntervallZeit == value, qPrintable(QString::number(L.data.IntervallZeit, 'g', 17)));
    }

    // Lines with a comma (or a leading blank) are written as quoted items and read back
    // whole; a line holding a double quote stays as it is.
    void textLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << "Ofen 1" << QByteArray("Ofen 1");
        QTest::newRow("comma") << "a, b" << QByteArray("\"a, b\"");
        QTest::newRow("leading blank") << "  eingerückt" << QByteArray("\"  einger\xfc" "ckt\"");
        QTest::newRow("quote kept") << "sag \"hallo\", ja" << QByteArray("sag \"hallo\", ja");
        QTest::newRow("empty") << "" << QByteArray("");
    }
    void textLines() {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        QCOMPARE(HedFile::textLine(text), written);
    }

    void commaInProgramAndDescriptionReadBackWhole() {
        HedData d = example();
        d.PrgLine[0] = QStringLiteral("notify-send Ofen,heiß");
        d.Description = QStringLiteral("a, b\nc");
        const HedReading L = read(HedFile::format(d));
        QVERIFY(L.ok);
        QCOMPARE(L.data.PrgLine[0], d.PrgLine[0]);
        QCOMPARE(L.data.Description, d.Description);
    }

    // Descriptions of files written without quotes: the comma splits the line.
    void unquotedCommaDescriptionSplits() {
        QByteArray bytes = HedFile::format(example());
        bytes.replace("Ofen 1\r\n", "a, b\r\n\r\nc\r\n");
        const HedReading L = read(bytes);
        QVERIFY(L.ok);
        QCOMPARE(L.data.Description, QStringLiteral("a\nb\n\nc"));
    }

    void channelModeAbove2ReadAs1_data() {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<int>("mode");
        QTest::newRow("0") << QByteArray("0") << 0;
        QTest::newRow("2") << QByteArray("2") << 2;
        QTest::newRow("3") << QByteArray("3") << 1;
        QTest::newRow("7") << QByteArray("7") << 1;
    }
    void channelModeAbove2ReadAs1() {
        QFETCH(QByteArray, item);
        QFETCH(int, mode);
        QList<QByteArray> lines = HedFile::format(example()).split('\n');
        lines[30] = item + "\r";
        const HedReading L = read(lines.join('\n'));
        QVERIFY(L.ok);
        QCOMPARE(L.data.KanalModus, mode);
    }

    void version21ReadLike25() {
        QByteArray bytes = HedFile::format(example());
        bytes.replace(0, 5, "-2100");
        const HedReading L = read(bytes);
        QVERIFY(L.ok);
        QCOMPARE(L.version, 21);
        QCOMPARE(L.data.ObereGrenze, 100.0);
        QCOMPARE(L.data.Schwelle[2], -200.0);
    }

    void layout20() {
        HedData start;
        start.Schwelle[4] = 77;
        start.TriggerModus[4] = 2;
        start.Beep[2] = true;
        start.PrgLine[2] = QStringLiteral("watch");
        const HedReading L = read(fileBytes("hed_v20.HED"), start);
        QVERIFY(L.ok);
        QCOMPARE(L.version, 20);
        QCOMPARE(L.data.ObereGrenze, 100.0);   // plain degrees, not times 10
        QCOMPARE(L.data.UntereGrenze, -50.0);
        QCOMPARE(L.data.IntervallZeit, 5.0);
        QCOMPARE(L.data.AnzMesswerte, 20);
        QCOMPARE(L.data.Schwelle[0], 25.5);
        QCOMPARE(L.data.TriggerModus[0], 1);
        QCOMPARE(L.data.Verknuepfung[0], 1);
        QVERIFY(L.data.Beep[0] && L.data.LaunchPrg[0]);
        QCOMPARE(L.data.PrgLine[0], QStringLiteral("xterm -e top"));
        QCOMPARE(L.data.Schwelle[2], 30.0);
        QCOMPARE(L.data.TriggerModus[2], 2);
        QCOMPARE(L.data.Celsius, false);
        QCOMPARE(L.data.KanalModus, 2);
        QCOMPARE(QList<int>({L.data.Day, L.data.Month, L.data.Year, L.data.Std, L.data.Min}),
                 QList<int>({1, 12, 1999, 23, 59}));
        QCOMPARE(L.data.Description, QStringLiteral("alt\nzwei"));
        // No watch condition in this layout: it keeps what it held.
        QCOMPARE(L.data.Schwelle[4], 77.0);
        QCOMPARE(L.data.TriggerModus[4], 2);
        QVERIFY(L.data.Beep[2]);
        QCOMPARE(L.data.PrgLine[2], QStringLiteral("watch"));
        QVERIFY(!L.readBack.test(HedField::Schwelle(4)) && !L.readBack.test(HedField::PrgLine(2)));
    }

    void layout10() {
        HedData start;
        start.Beep = {true, true, true};
        start.PrgLine = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        const HedReading L = read(fileBytes("hed_v10.HED"), start);
        QVERIFY(L.ok);
        QCOMPARE(L.version, 10);
        QCOMPARE(L.data.ObereGrenze, 150.0);
        QCOMPARE(L.data.IntervallZeit, 60.0);
        QCOMPARE(L.data.AnzMesswerte, 100);
        QCOMPARE(L.data.Schwelle[0], -10.0);
        QCOMPARE(L.data.TriggerModus[0], 1);
        QCOMPARE(L.data.Verknuepfung[1], 1);
        QCOMPARE(L.data.Celsius, true);
        QCOMPARE(L.data.KanalModus, 1);
        QCOMPARE(QList<int>({L.data.Day, L.data.Month, L.data.Year, L.data.Std, L.data.Min}),
                 QList<int>({5, 6, 1996, 7, 8}));
        QCOMPARE(L.data.Description, QStringLiteral("sehr alt"));
        // No alarm actions in this layout.
        QCOMPARE(L.data.Beep, start.Beep);
        QCOMPARE(L.data.PrgLine, start.PrgLine);
        QCOMPARE(int(L.readBack.count()), HedField::Count - 8 - 6);
    }

    void damaged_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("lastRead");  // the last item that still arrived
        QTest::newRow("too few lines") << "bad_short.HED" << HedField::LaunchPrg(1);
        QTest::newRow("text for a number") << "bad_text.HED" << HedField::IntervallZeit;
        QTest::newRow("mode 3") << "bad_mode3.HED" << HedField::Schwelle(0);
        QTest::newRow("comma in program line") << "bad_prgcomma.HED" << HedField::PrgLine(0);
    }
    void damaged() {
        QFETCH(QString, file);
        QFETCH(int, lastRead);
        const HedReading L = read(fileBytes(file));
        QVERIFY(!L.ok);
        QCOMPARE(L.version, 25);
        for (int f = 0; f < HedField::Count; ++f) QCOMPARE(L.readBack.test(f), f <= lastRead);
    }

    void invalidIndexes_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("item");
        QTest::newRow("mode -1") << 7 << QByteArray("-1");
        QTest::newRow("link 2") << 10 << QByteArray("2");
        QTest::newRow("watch mode 3") << 25 << QByteArray("3");
        QTest::newRow("count beyond 16 bits") << 5 << QByteArray("40000");
        QTest::newRow("day as text") << 32 << QByteArray("x");
        QTest::newRow("empty file") << 0 << QByteArray();
    }
    void invalidIndexes() {
        QFETCH(int, line);
        QFETCH(QByteArray, item);
        QByteArray bytes;
        if (line > 0) {
            QList<QByteArray> lines = HedFile::format(example()).split('\n');
            lines[line - 1] = item + "\r";
            bytes = lines.join('\n');
        }
        QVERIFY(!read(bytes).ok);
    }

    void dateValid_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("valid");
        QTest::newRow("15.03.2002") << 15 << 3 << 2002 << true;
        QTest::newRow("31.02.2002") << 31 << 2 << 2002 << false;
        QTest::newRow("29.02.2004") << 29 << 2 << 2004 << true;
        QTest::newRow("01.01.1993") << 1 << 1 << 1993 << false;
        QTest::newRow("00.01.2002") << 0 << 1 << 2002 << false;
    }
    void dateValid() {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(bool, valid);
        QCOMPARE(HedFile::dateValid(day, month, year), valid);
    }

    void writeCreatesAndReplaces() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Ofen1.HED");
        QCOMPARE(HedFile::write(path, example()), 0);
        HedData d = example();
        d.Description = QStringLiteral("neu");
        QCOMPARE(HedFile::write(path, d), 0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), HedFile::format(d));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Ofen1.HED"});  // no temporary left
    }

    void writeToMissingFolderFails() {
        QTemporaryDir dir;
        QCOMPARE(HedFile::write(dir.filePath("fehlt/Ofen1.HED"), example()), -1);
        QCOMPARE(HedFile::write(QString(), example()), -1);
    }

    // The disk fills up in the middle of the new header (a file size limit stands in for the
    // full disk): the old header stays whole and the result is -1.
    void writeFailingHalfWayKeepsOldHeader() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Ofen1.HED");
        QCOMPARE(HedFile::write(path, example()), 0);
        HedData d = example();
        d.Description = QString(4000, QLatin1Char('x'));
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit lim {200, 200};
            setrlimit(RLIMIT_FSIZE, &lim);
            _exit(HedFile::write(path, d) == -1 ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), HedFile::format(example()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Ofen1.HED"});
    }

    // A write that makes no progress ends the header write at once: -1, the old header
    // as it was, no temporary file left.
    void writeWritingNothingFails() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Ofen1.HED");
        QCOMPARE(HedFile::write(path, example()), 0);
        HedData d = example();
        d.ObereGrenze = 200;
        WholeRecords::Calls a = WholeRecords::calls();
        a.write = writesNothing;
        gEmptyWrites = 0;
        gReal = WholeRecords::setCalls(a);
        const int r = HedFile::write(path, d);
        WholeRecords::setCalls(gReal);
        QCOMPARE(r, -1);
        QCOMPARE(gEmptyWrites, 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), HedFile::format(example()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Ofen1.HED"});
    }

    void fullDiskWritesCountInPlace_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("kanalModus");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("count") << 10001 << 1 << "Ofen 1" << true;
        QTest::newRow("count and channel mode") << 525 << 2 << "Ofen 1" << true;
        QTest::newRow("same count") << 3 << 1 << "Ofen 1" << true;
        QTest::newRow("description of the same length") << 525 << 1 << "Ofen 2" << false;
        QTest::newRow("count wider than its field") << 100000 << 1 << "Ofen 1" << false;
    }
    // No new header file can be made (the disk is full): a header that differs from the
    // one on disk only in the number of values and the channel mode is written in place,
    // anything else fails with the old header left as it was.
    void fullDiskWritesCountInPlace() {
        QFETCH(int, count);
        QFETCH(int, kanalModus);
        QFETCH(QString, description);
        QFETCH(bool, inPlace);
        QTemporaryDir dir;
        const QString path = dir.filePath("Ofen1.HED");
        QCOMPARE(HedFile::write(path, example()), 0);
        HedData d = example();
        d.AnzMesswerte = count;
        d.KanalModus = kanalModus;
        d.Description = description;
        WholeRecords::Calls a = WholeRecords::calls();
        a.fsync = noNewHeader;
        gReal = WholeRecords::setCalls(a);
        const int r = HedFile::write(path, d);
        WholeRecords::setCalls(gReal);
        QCOMPARE(r, inPlace ? 0 : -1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), HedFile::format(inPlace ? d : example()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Ofen1.HED"});
    }
};

QTEST_APPLESS_MAIN(TstHedFile)
#include "tst_hedfile.moc"
