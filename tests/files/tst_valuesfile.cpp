// The values file: opening in its four modes, records that reach the disk (and nothing
// else), and the loader's counting, statistics and stop rules.
#include "base/core/V.h"
#include "files/core/ItemReader.h"
#include "files/core/ValuesFile.h"
#include "measurement/core/StatisticsCalculator.h"

#include <QtTest>

#include <clocale>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

struct Series {
    QTemporaryDir dir;
    V v;
    StatisticsCalculator calculator{v};  // the plain statistics of the shared variables
    DatFile dat;
    QStringList ask;
    bool responseOk = true;
    Series() {
        v.DateiOffen = true;
        v.DatName = dir.filePath("Ofen1.DAT");
    }
    int open(int mode) {
        return dat.open(v, mode, [this](const QString& q) { ask << q; return responseOk; });
    }
    int write(int slot, double value) {
        v.AktWert[slot < 0 || slot > 2 ? 0 : slot] = value;
        return dat.writeValue(v, slot);
    }
};

// Records the loader's statistics calls with the count and the value at the time of each.
struct StatisticsLog : Statistics {
    explicit StatisticsLog(V& vv) : v(vv) {}
    void ResetStatistik() override { calls << "reset"; }
    void UpdateStatistik(int ch, double wert) override {
        calls << QStringLiteral("update %1 n=%2 v=%3").arg(ch).arg(v.MessZaehler).arg(wert);
    }
    void ShowStatistik(int ch) override { calls << QStringLiteral("show %1").arg(ch); }
    QString FormatZeit(int32_t) override { return {}; }
    V& v;
    QStringList calls;
};

}  // namespace

class TstValuesFile : public QObject {
    Q_OBJECT
private slots:
    void workedExampleRecords() {
        Series s;
        QCOMPARE(s.open(DatNeu), 0);
        QCOMPARE(s.write(0, 20.5), 0);
        QCOMPARE(s.write(0, 21), 0);
        QCOMPARE(s.write(0, 21.5), 0);
        QCOMPARE(s.write(1, -3.5), 0);
        QCOMPARE(s.write(2, 0.25), 0);
        s.dat.close();
        QCOMPARE(content(s.v.DatName), QByteArray("0,20.5\r\n0,21\r\n0,21.5\r\n1,-3.5\r\n2,0.25\r\n"));
    }

    // The program takes the C library's locale from the environment; a German one must not
    // turn the decimal point of the records into a comma.
    void recordsUnderGermanLocale() {
        const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_AT.UTF-8"};
        const QByteArray before = setlocale(LC_NUMERIC, nullptr);
        bool german = false;
        for (const char* n : names)
            if (setlocale(LC_NUMERIC, n)) { german = true; break; }
        if (!german) QSKIP("no German locale installed");
        Series s;
        QCOMPARE(s.open(DatNeu), 0);
        QCOMPARE(s.write(0, 20.5), 0);
        QCOMPARE(s.write(1, -3.25), 0);
        s.dat.close();
        s.v.KanalModus = 2;
        ValuesFile::LoadValues(s.v, s.dat, s.calculator);
        setlocale(LC_NUMERIC, before.constData());
        QCOMPARE(content(s.v.DatName), QByteArray("0,20.5\r\n1,-3.25\r\n"));
        QCOMPARE(s.v.Werte[0][0], 20.5);
        QCOMPARE(s.v.Werte[1][0], -3.25);
    }

    void noSeriesOpen() {
        Series s;
        writeFile(s.v.DatName, "0,1\r\n");
        s.v.DateiOffen = false;
        for (int mode : {DatLesen, DatNeu, DatAnhaengen, DatNeuFragen, 7}) QCOMPARE(s.open(mode), -1);
        QCOMPARE(s.write(0, 5), 0);  // nothing to write
        QCOMPARE(content(s.v.DatName), QByteArray("0,1\r\n"));
        QVERIFY(s.ask.isEmpty());
    }

    void modes_data() {
        QTest::addColumn<QByteArray>("before");  // "<missing>" = no file
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("answerOk");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QByteArray>("after");    // after one record 0,9 (when opened)
        const QByteArray old("0,1\r\n");
        const QByteArray rec("0,9\r\n");
        QTest::newRow("read missing") << QByteArray("<missing>") << DatLesen << true << -1 << 0 << QByteArray("<missing>");
        QTest::newRow("read existing") << old << DatLesen << true << 0 << 0 << old;
        QTest::newRow("new empties") << old << DatNeu << true << 0 << 0 << rec;
        QTest::newRow("new creates") << QByteArray("<missing>") << DatNeu << true << 0 << 0 << rec;
        QTest::newRow("append") << old << DatAnhaengen << true << 0 << 0 << old + rec;
        QTest::newRow("append creates") << QByteArray("<missing>") << DatAnhaengen << true << 0 << 0 << rec;
        QTest::newRow("other mode appends") << old << 9 << true << 0 << 0 << old + rec;
        QTest::newRow("ask: OK") << old << DatNeuFragen << true << 0 << 1 << rec;
        QTest::newRow("ask: Cancel") << old << DatNeuFragen << false << -1 << 1 << old;
        QTest::newRow("ask: empty file, no question") << QByteArray() << DatNeuFragen << false << 0 << 0 << rec;
        QTest::newRow("ask: missing file") << QByteArray("<missing>") << DatNeuFragen << true << -1 << 0 << QByteArray("<missing>");
    }
    void modes() {
        QFETCH(QByteArray, before);
        QFETCH(int, mode);
        QFETCH(bool, answerOk);
        QFETCH(int, result);
        QFETCH(int, questions);
        QFETCH(QByteArray, after);
        Series s;
        if (before != "<missing>") writeFile(s.v.DatName, before);
        s.responseOk = answerOk;
        QCOMPARE(s.open(mode), result);
        QCOMPARE(s.ask.size(), questions);
        if (questions) QCOMPARE(s.ask.first(), QString::fromUtf8("Sollen die Messwerte in der Datei gelöscht werden ?"));
        QCOMPARE(s.dat.isOpen(), result == 0);
        if (result == 0 && mode != DatLesen) QCOMPARE(s.write(0, 9), 0);
        if (mode == DatLesen || result != 0) QCOMPARE(s.write(0, 9), -1);  // not open for writing
        s.dat.close();
        QCOMPARE(content(s.v.DatName), after);
    }

    void writeRefused_data() {
        QTest::addColumn<int>("slot");
        QTest::newRow("slot 3") << 3;
        QTest::newRow("slot -1") << -1;
    }
    void writeRefused() {
        QFETCH(int, slot);
        Series s;
        QCOMPARE(s.open(DatNeu), 0);
        QCOMPARE(s.write(slot, 1), -1);
        s.dat.close();
        QCOMPARE(content(s.v.DatName), QByteArray());
    }

    void diskFull() {
        if (!QFileInfo::exists("/dev/full")) QSKIP("no /dev/full");
        Series s;
        s.v.DatName = QStringLiteral("/dev/full");
        QCOMPARE(s.open(DatAnhaengen), 0);
        QCOMPARE(s.write(0, 20.5), -1);
    }

    void folderNotWritable() {
        Series s;
        // A "folder" that is a file fails for every user.
        writeFile(s.dir.filePath("datei"), "x");
        s.v.DatName = s.dir.filePath("datei/Ofen1.DAT");
        QCOMPARE(s.open(DatAnhaengen), -1);
        QCOMPARE(s.write(0, 1), -1);
        // A folder under the file's name is no values file, not even for reading.
        QVERIFY(QDir(s.dir.path()).mkdir("Ordner.DAT"));
        s.v.DatName = s.dir.filePath("Ordner.DAT");
        QCOMPARE(s.open(DatLesen), -1);
        QVERIFY(!s.dat.isOpen());
        // A read-only folder (root may write anyway).
        if (geteuid() == 0) QSKIP("running as root: folder permissions do not apply");
        QDir(s.dir.path()).mkdir("ro");
        QVERIFY(::chmod(QFile::encodeName(s.dir.filePath("ro")).constData(), 0555) == 0);
        s.v.DatName = s.dir.filePath("ro/Ofen1.DAT");
        QCOMPARE(s.open(DatNeu), -1);
        QCOMPARE(s.write(0, 1), -1);
        ::chmod(QFile::encodeName(s.dir.filePath("ro")).constData(), 0755);
    }

    // The disk fills up inside a record (a file size limit stands in for it): the part
    // written is taken back, the file holds whole records only.
    void halfWrittenRecordTakenBack() {
        Series s;
        QCOMPARE(s.open(DatNeu), 0);
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit lim {35, 35};   // the fourth record stops after 5 of its 10 bytes
            setrlimit(RLIMIT_FSIZE, &lim);
            int written = 0;
            while (written < 100 && s.write(0, 123.25) == 0) ++written;  // "0,123.25\r\n" = 10 bytes
            _exit(written);
        }
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 3);
        s.dat.close();
        QCOMPARE(content(s.v.DatName), QByteArray("0,123.25\r\n").repeated(3));
    }

    // A writer killed at an arbitrary moment: every record it reported as written is in
    // the file, and the file holds nothing but whole records before the one in flight.
    // During a download burst the records are synced at the close, but each one is still
    // handed to the system before it is reported.
    void killedWriterLosesNothingReported_data() {
        QTest::addColumn<bool>("download");
        QTest::newRow("run") << false;
        QTest::newRow("download burst") << true;
    }
    void killedWriterLosesNothingReported() {
        QFETCH(bool, download);
        Series s;
        s.v.DownloadLaeuft = download;
        QCOMPARE(s.open(DatNeu), 0);
        int fds[2];
        QVERIFY(pipe(fds) == 0);
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            ::close(fds[0]);
            for (int i = 0;; ++i) {
                if (s.write(i % 2, i + 0.5) != 0) _exit(1);
                if (::write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
            }
        }
        ::close(fds[1]);
        int reported = -1, i = 0;
        while (reported < 300 && ::read(fds[0], &i, sizeof i) == sizeof i) reported = i;
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (::read(fds[0], &i, sizeof i) == sizeof i) reported = i;  // reports still in the pipe
        ::close(fds[0]);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(reported >= 300);

        const QList<QByteArray> lines = content(s.v.DatName).split('\n');
        QVERIFY(lines.size() - 1 >= reported + 1);
        for (int k = 0; k <= reported; ++k)
            QCOMPARE(lines[k], QByteArray::number(k % 2) + ',' + QByteArray::number(k) + ".5\r");
    }

    void load_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("kanalModus");
        QTest::addColumn<double>("count");
        QTest::addColumn<QList<double>>("values");  // Werte(0,0), Werte(1,0), Werte(0,1), Werte(1,1)
        const double K = KEIN_WERT;
        QTest::newRow("nothing") << QByteArray() << 1 << 0.0 << QList<double>{K, K, K, K};
        QTest::newRow("only end mark") << QByteArray("-1\r\n") << 1 << 0.0 << QList<double>{K, K, K, K};
        QTest::newRow("one channel") << QByteArray("0,20.5\r\n0,21\r\n0,21.5\r\n") << 1 << 3.0
                                     << QList<double>{20.5, K, 21, K};
        QTest::newRow("one channel, Kanal 2") << QByteArray("1,5\r\n1,6\r\n") << 1 << 2.0 << QList<double>{K, 5, K, 6};
        QTest::newRow("two channels") << QByteArray("0,1.5\r\n1,2.5\r\n") << 2 << 1.0 << QList<double>{1.5, 2.5, K, K};
        QTest::newRow("two channels, half sample") << QByteArray("0,1.5\r\n1,2.5\r\n0,3\r\n") << 2 << 1.0
                                                   << QList<double>{1.5, 2.5, 3, K};
        // Mode 0 (header of a run that never ended): the records tell the mode.
        QTest::newRow("mode 0, both channels") << QByteArray("0,1\r\n1,2\r\n0,3\r\n") << 0 << 1.0
                                               << QList<double>{1, 2, 3, K};
        QTest::newRow("mode 0, Kanal 2 only") << QByteArray("1,5\r\n1,6\r\n") << 0 << 2.0 << QList<double>{K, 5, K, 6};
        QTest::newRow("mode 0, nothing") << QByteArray() << 0 << 0.0 << QList<double>{K, K, K, K};
        QTest::newRow("end mark stops") << QByteArray("0,1\r\n-1\r\n0,2\r\n") << 1 << 1.0 << QList<double>{1, K, K, K};
        QTest::newRow("slot 3 stops") << QByteArray("0,1\r\n3,2\r\n0,4\r\n") << 1 << 1.0 << QList<double>{1, K, K, K};
        QTest::newRow("text value stops") << QByteArray("0,1\r\n0,abc\r\n0,4\r\n") << 1 << 1.0
                                          << QList<double>{1, K, K, K};
        QTest::newRow("lf and .5 accepted") << QByteArray("0,.5\n0,-.5\n") << 1 << 2.0 << QList<double>{0.5, K, -0.5, K};
        QTest::newRow("slot 2 lands in third slot") << QByteArray("2,7\r\n0,1\r\n") << 1 << 2.0
                                                    << QList<double>{K, K, 1, K};
    }
    void load() {
        QFETCH(QByteArray, data);
        QFETCH(int, kanalModus);
        QFETCH(double, count);
        QFETCH(QList<double>, values);
        Series s;
        writeFile(s.v.DatName, data);
        s.v.KanalModus = kanalModus;
        s.v.Werte[0][5] = 99;  // leftovers of an earlier series
        s.v.MessZaehler = 42;
        ValuesFile::LoadValues(s.v, s.dat, s.calculator);
        QCOMPARE(s.v.MessZaehler, count);
        QCOMPARE(QList<double>({s.v.Werte[0][0], s.v.Werte[1][0], s.v.Werte[0][1], s.v.Werte[1][1]}), values);
        QCOMPARE(s.v.Werte[0][5], KEIN_WERT);
        QVERIFY(!s.dat.isOpen());
    }

    // The third slot is filled only when a record of it comes; what it holds is kept.
    void thirdSlotFilledOnDemand() {
        Series s;
        QVERIFY(s.v.Werte[2].empty());
        writeFile(s.v.DatName, "0,1\r\n2,7\r\n");
        s.v.KanalModus = 1;
        ValuesFile::LoadValues(s.v, s.dat, s.calculator);
        QCOMPARE(int(s.v.Werte[2].size()), MAX_SAMPLES);
        QCOMPARE(s.v.Werte[2][1], 7.0);
        QCOMPARE(s.v.Werte[2][0], KEIN_WERT);
        s.v.clearValues();
        QCOMPARE(s.v.Werte[2][1], KEIN_WERT);
    }

    // tkv-record's shared variables start without the channels' slots; the first load
    // brings them, filled, and a run's clearing leaves missing slots away.
    void channelsComeWithTheFirstLoad() {
        Series s;
        s.v = V(V::WithoutValues{});
        s.v.DateiOffen = true;
        s.v.DatName = s.dir.filePath("Ofen1.DAT");
        s.v.clearChannels();
        QVERIFY(s.v.Werte[0].empty() && s.v.Werte[1].empty());
        writeFile(s.v.DatName, "0,1.5\r\n1,2.5\r\n");
        s.v.KanalModus = 2;
        ValuesFile::LoadValues(s.v, s.dat, s.calculator);
        QCOMPARE(int(s.v.Werte[0].size()), MAX_SAMPLES);
        QCOMPARE(int(s.v.Werte[1].size()), MAX_SAMPLES);
        QCOMPARE(QList<double>({s.v.Werte[0][0], s.v.Werte[1][0], s.v.Werte[0][1], s.v.Werte[1][MAX_SAMPLES - 1]}),
                 QList<double>({1.5, 2.5, KEIN_WERT, KEIN_WERT}));
        QVERIFY(s.v.Werte[2].empty());
    }

    void loadWithoutFileChangesNothing() {
        Series s;
        s.v.MessZaehler = 7;
        s.v.Werte[0][0] = 12;
        ValuesFile::LoadValues(s.v, s.dat, s.calculator);
        QCOMPARE(s.v.MessZaehler, 7.0);
        QCOMPARE(s.v.Werte[0][0], 12.0);
    }

    // Statistics are folded per complete sample: with two channels, channel 2 first and
    // then channel 1 of the same sample, after the count has been raised.
    void loadFoldsStatistics() {
        Series s;
        writeFile(s.v.DatName, "0,20\r\n1,30\r\n0,22.5\r\n1,31\r\n0,21\r\n1,32\r\n");
        s.v.KanalModus = 2;
        StatisticsLog log{s.v};
        ValuesFile::LoadValues(s.v, s.dat, log);
        QCOMPARE(log.calls, QStringList({"reset",
                                     "update 1 n=1 v=30", "show 1", "update 0 n=1 v=20", "show 0",
                                     "update 1 n=2 v=31", "show 1", "update 0 n=2 v=22.5", "show 0",
                                     "update 1 n=3 v=32", "show 1", "update 0 n=3 v=21", "show 0"}));
        // The plain statistics of the shared variables.
        ValuesFile::LoadValues(s.v, s.dat, s.calculator);
        QCOMPARE(s.v.MinWert[0], 20.0);
        QCOMPARE(s.v.MaxWert[1], 32.0);
        QCOMPARE(s.v.MittelWert[0], 63.5 / 3);
    }

    void loadStopsAfterSample10000() {
        Series s;
        QByteArray data;
        for (int i = 0; i < 10005; ++i) data += "0," + QByteArray::number(i) + "\r\n";
        writeFile(s.v.DatName, data);
        s.v.KanalModus = 1;
        ValuesFile::LoadValues(s.v, s.dat, s.calculator);
        QCOMPARE(s.v.MessZaehler, 10001.0);
        QCOMPARE(s.v.Werte[0][10000], 10000.0);
        QCOMPARE(s.v.MaxWert[0], 10000.0);  // the last sample is folded in too
        QCOMPARE(s.v.MittelWert[0], 5000.0);
    }
};

QTEST_APPLESS_MAIN(TstValuesFile)
#include "tst_valuesfile.moc"
