// The time-stamp file: the line written for a time, the lines the reader takes and refuses,
// the writer that leaves whole lines only, and the values file that takes its TIM file
// along when it is emptied.
#include "base/core/V.h"
#include "files/core/TimeStamps.h"
#include "files/core/ValuesFile.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using TimeStamps::TimReading;
using TimeStamps::Moment;

namespace {

QByteArray content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QDateTime time(int y, int mo, int d, int h, int mi, int s, int ms, int offsetSec) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::OffsetFromUTC, offsetSec);
}

}  // namespace

class TstTimeStamps : public QObject {
    Q_OBJECT
private slots:
    void line_data() {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("winter") << time(2026, 12, 16, 11, 19, 55, 120, 3600) << QByteArray("2026-12-16T11:19:55.120+01:00\r\n");
        QTest::newRow("summer") << time(2026, 7, 1, 0, 0, 0, 0, 7200) << QByteArray("2026-07-01T00:00:00.000+02:00\r\n");
        QTest::newRow("utc") << time(2000, 2, 29, 23, 59, 59, 999, 0) << QByteArray("2000-02-29T23:59:59.999+00:00\r\n");
        QTest::newRow("west") << time(1999, 12, 31, 20, 5, 7, 3, -5 * 3600) << QByteArray("1999-12-31T20:05:07.003-05:00\r\n");
        QTest::newRow("half hour") << time(2026, 1, 2, 3, 4, 5, 60, 19800) << QByteArray("2026-01-02T03:04:05.060+05:30\r\n");
    }
    void line() {
        QFETCH(QDateTime, t);
        QFETCH(QByteArray, line);
        QCOMPARE(TimeStamps::line(t), line);
        Moment back;
        QVERIFY(TimeStamps::parseLine(line.constData(), line.size() - 2, back));
        QCOMPARE(back.msUtc, t.toMSecsSinceEpoch());
        QCOMPARE(back.offsetSec, t.offsetFromUtc());
    }

    // Local time as the run engine hands it: the system's own offset is written.
    void localTimeCarriesItsOffset() {
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray line = TimeStamps::line(now);
        Moment back;
        QVERIFY(TimeStamps::parseLine(line.constData(), line.size() - 2, back));
        QCOMPARE(back.msUtc, now.toMSecsSinceEpoch());
        QCOMPARE(back.offsetSec, now.offsetFromUtc());
    }

    void parse_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("msUtc");
        QTest::newRow("with ms") << QByteArray("1970-01-01T01:00:00.250+01:00") << true << qint64(250);
        QTest::newRow("without fraction") << QByteArray("1970-01-01T00:00:01+00:00") << true << qint64(1000);
        QTest::newRow("Z") << QByteArray("1970-01-01T00:00:01Z") << true << qint64(1000);
        QTest::newRow("one digit") << QByteArray("1970-01-01T00:00:00.5Z") << true << qint64(500);
        QTest::newRow("nine digits") << QByteArray("1970-01-01T00:00:00.123456789Z") << true << qint64(123);
        QTest::newRow("before 1970") << QByteArray("1969-12-31T23:59:59.000Z") << true << qint64(-1000);
        QTest::newRow("leap day") << QByteArray("2024-02-29T12:00:00Z") << true << qint64(1709208000000);
        QTest::newRow("no leap day") << QByteArray("2023-02-29T12:00:00Z") << false << qint64(0);
        QTest::newRow("31 April") << QByteArray("2026-04-31T12:00:00Z") << false << qint64(0);
        QTest::newRow("hour 24") << QByteArray("2026-01-01T24:00:00Z") << false << qint64(0);
        QTest::newRow("second 60") << QByteArray("2026-01-01T23:59:60Z") << false << qint64(0);
        QTest::newRow("month 13") << QByteArray("2026-13-01T00:00:00Z") << false << qint64(0);
        QTest::newRow("no offset") << QByteArray("2026-12-16T11:19:55.120") << false << qint64(0);
        QTest::newRow("blank for T") << QByteArray("2026-12-16 11:19:55.120+01:00") << false << qint64(0);
        QTest::newRow("cut in the offset") << QByteArray("2026-12-16T11:19:55.120+01:0") << false << qint64(0);
        QTest::newRow("offset 24 h") << QByteArray("2026-12-16T11:19:55+24:00") << false << qint64(0);
        QTest::newRow("point without digits") << QByteArray("2026-12-16T11:19:55.+01:00") << false << qint64(0);
        QTest::newRow("ten digits") << QByteArray("2026-12-16T11:19:55.1234567890Z") << false << qint64(0);
        QTest::newRow("trailing blank") << QByteArray("2026-12-16T11:19:55Z ") << false << qint64(0);
        QTest::newRow("empty") << QByteArray() << false << qint64(0);
        QTest::newRow("values record") << QByteArray("0,20.5") << false << qint64(0);
    }
    void parse() {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(qint64, msUtc);
        Moment t;
        QCOMPARE(TimeStamps::parseLine(text.constData(), text.size(), t), ok);
        if (ok) QCOMPARE(qint64(t.msUtc), msUtc);
    }

    void read_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("reason");
        const QByteArray a = "2026-12-16T11:19:55.120+01:00";
        const QByteArray b = "2026-12-16T11:20:05.118+01:00";
        const int ok = int(TimReading::Result::Valid), bad = int(TimReading::Result::Invalid);
        QTest::newRow("empty file") << QByteArray() << ok << 0 << QString();
        QTest::newRow("CR LF") << a + "\r\n" + b + "\r\n" << ok << 2 << QString();
        QTest::newRow("LF") << a + "\n" + b + "\n" << ok << 2 << QString();
        QTest::newRow("last line without end") << a + "\r\n" + b << ok << 2 << QString();
        QTest::newRow("same time twice") << a + "\r\n" + a + "\r\n" << ok << 2 << QString();
        // The clocks go back at the end of summer time; the instants still go forward.
        QTest::newRow("end of summer time")
            << QByteArray("2026-10-25T02:59:59.900+02:00\r\n2026-10-25T02:00:00.100+01:00\r\n") << ok << 2 << QString();
        QTest::newRow("backwards") << b + "\r\n" + a + "\r\n" << bad << 0 << QString("Zeile 2 liegt zeitlich vor der Zeile davor");
        QTest::newRow("empty line") << a + "\r\n\r\n" + b + "\r\n" << bad << 0 << QString("Zeile 2 ist keine gültige Zeitangabe");
        QTest::newRow("torn last line") << a + "\r\n" + b.left(20) << bad << 0 << QString("Zeile 2 ist keine gültige Zeitangabe");
        QTest::newRow("values file") << QByteArray("0,20.5\r\n0,21\r\n") << bad << 0 << QString("Zeile 1 ist keine gültige Zeitangabe");
        QTest::newRow("binary") << QByteArray("\0\xff\r\n\n", 5) << bad << 0 << QString("Zeile 1 ist keine gültige Zeitangabe");
    }
    void read() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QFETCH(int, times);
        QFETCH(QString, reason);
        const TimReading L = TimeStamps::read(bytes);
        QCOMPARE(int(L.result), result);
        QCOMPARE(int(L.times.size()), times);
        QCOMPARE(L.reason, reason);
    }

    void readFile() {
        QTemporaryDir dir;
        const QString base = dir.filePath("Ofen1.");
        QCOMPARE(int(TimeStamps::readFile(base).result), int(TimReading::Result::NoFile));
        writeFile(dir.filePath("Ofen1.tim"), "2026-12-16T11:19:55.120+01:00\r\n");  // any letter case
        const TimReading L = TimeStamps::readFile(base);
        QCOMPARE(int(L.result), int(TimReading::Result::Valid));
        QCOMPARE(int(L.times.size()), 1);
        QVERIFY(QDir().mkdir(dir.filePath("Ofen2.TIM")));  // a folder is no readable TIM file
        QCOMPARE(int(TimeStamps::readFile(dir.filePath("Ofen2.")).result), int(TimReading::Result::Invalid));
    }

    void writer() {
        QTemporaryDir dir;
        const QString base = dir.filePath("Ofen1.");
        TimFile tim;
        QCOMPARE(tim.writeFile(time(2026, 1, 1, 0, 0, 0, 0, 3600)), -1);  // nothing open
        QCOMPARE(tim.open(base, TimFile::New), 0);
        QCOMPARE(tim.path(), dir.filePath("Ofen1.TIM"));
        QCOMPARE(tim.writeFile(time(2026, 1, 1, 0, 0, 0, 0, 3600)), 0);
        QCOMPARE(tim.writeFile(time(2026, 1, 1, 0, 0, 10, 5, 3600)), 0);
        tim.close();
        const QByteArray two = "2026-01-01T00:00:00.000+01:00\r\n2026-01-01T00:00:10.005+01:00\r\n";
        QCOMPARE(content(dir.filePath("Ofen1.TIM")), two);

        QCOMPARE(tim.open(base, TimFile::Append), 0);
        QCOMPARE(tim.writeFile(time(2026, 1, 1, 0, 0, 20, 0, 3600)), 0);
        tim.close();
        QCOMPARE(content(dir.filePath("Ofen1.TIM")), two + "2026-01-01T00:00:20.000+01:00\r\n");

        QCOMPARE(tim.open(base, TimFile::New), 0);
        tim.close();
        QCOMPARE(content(dir.filePath("Ofen1.TIM")), QByteArray());

        // An existing file of another letter case is the series' TIM file.
        writeFile(dir.filePath("alt.tim"), "");
        QCOMPARE(tim.open(dir.filePath("alt."), TimFile::Append), 0);
        QCOMPARE(tim.path(), dir.filePath("alt.tim"));
        tim.close();

        QCOMPARE(tim.open(dir.filePath("fehlt/Ofen1."), TimFile::New), -1);
        QCOMPARE(tim.open(QString(), TimFile::New), -1);
    }

    void writerDiskFull() {
        if (!QFileInfo::exists("/dev/full")) QSKIP("no /dev/full");
        QTemporaryDir dir;
        QVERIFY(QFile::link("/dev/full", dir.filePath("Ofen1.TIM")));
        TimFile tim;
        QCOMPARE(tim.open(dir.filePath("Ofen1."), TimFile::Append), 0);
        QCOMPARE(tim.writeFile(QDateTime::currentDateTime()), -1);
    }

    // The disk fills up in the middle of a line (a file size limit stands in for the full
    // disk): the part already written is taken back out, the file keeps whole lines only.
    void halfWrittenLineTakenBack() {
        QTemporaryDir dir;
        const QString base = dir.filePath("Ofen1.");
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit lim {100, 100};  // three lines of 31 bytes and seven bytes of a fourth
            setrlimit(RLIMIT_FSIZE, &lim);
            TimFile tim;
            if (tim.open(base, TimFile::New) != 0) _exit(2);
            int results = 0;
            for (int i = 0; i < 4; ++i) results = results * 10 + (tim.writeFile(time(2026, 1, 1, 0, 0, i, 0, 3600)) == 0 ? 1 : 0);
            _exit(results == 1110 ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        const QByteArray bytes = content(dir.filePath("Ofen1.TIM"));
        QCOMPARE(bytes.size(), 93);
        const TimReading L = TimeStamps::read(bytes);
        QCOMPARE(int(L.result), int(TimReading::Result::Valid));
        QCOMPARE(int(L.times.size()), 3);
    }

    void baseOfDat_data() {
        QTest::addColumn<QString>("dat");
        QTest::addColumn<QString>("base");
        QTest::newRow("DAT") << "/m/Ofen1.DAT" << "/m/Ofen1.";
        QTest::newRow("dat") << "/m/Ofen1.dat" << "/m/Ofen1.";
        QTest::newRow("dot in folder") << "/m.x/Ofen1.Dat" << "/m.x/Ofen1.";
        QTest::newRow("other extension") << "/m/Ofen1.txt" << "/m/Ofen1.";
        QTest::newRow("only .DAT") << "/m/.DAT" << "/m/.DAT.";
    }
    void baseOfDat() {
        QFETCH(QString, dat);
        QFETCH(QString, base);
        QCOMPARE(TimeStamps::baseOfDat(dat), base);
    }

    // Emptying the values file removes the times that belonged to its values; reading and
    // appending leave them, and so does a declined question.
    void emptiedValuesFileTakesTimAlong_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("answerOk");
        QTest::addColumn<bool>("removed");
        QTest::newRow("DatNeu") << DatNeu << true << true;
        QTest::newRow("DatNeuFragen OK") << DatNeuFragen << true << true;
        QTest::newRow("DatNeuFragen Abbrechen") << DatNeuFragen << false << false;
        QTest::newRow("DatAnhaengen") << DatAnhaengen << true << false;
        QTest::newRow("DatLesen") << DatLesen << true << false;
    }
    void emptiedValuesFileTakesTimAlong() {
        QFETCH(int, mode);
        QFETCH(bool, answerOk);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        for (const char* spelling : {"Ofen1.TIM", "Ofen1.tim"}) {
            const QString tim = dir.filePath(spelling);
            writeFile(dir.filePath("Ofen1.DAT"), "0,20.5\r\n");
            writeFile(tim, "2026-12-16T11:19:55.120+01:00\r\n");
            V v;
            v.DateiOffen = true;
            v.DatName = dir.filePath("Ofen1.DAT");
            DatFile dat;
            dat.open(v, mode, [answerOk](const QString&) { return answerOk; });
            dat.close();
            QCOMPARE(QFileInfo::exists(tim), !removed);
            QFile::remove(tim);
        }
    }
};

QTEST_APPLESS_MAIN(TstTimeStamps)
#include "tst_timestamps.moc"
