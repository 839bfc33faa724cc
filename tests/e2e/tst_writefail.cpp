// A run when the disk fails mid-run (tkv-record, and the program once): values and time
// stamps stay one record in each file, the header counts what the files hold (written in
// place when no new header can be made), one message names the file that failed, exit 4. The failures come from the files
// layer's system calls (a full disk, a pulled stick at the n-th measurement), from files
// removed or made read-only while the run writes them, and from a real full file system
// (a small tmpfs, mounted where this runs as root). The runs go on a clock the test moves;
// the records travel over a real pty.
#include "RecordTestSupport.h"
#include "ProgramRig.h"
#include "Recorder.h"
#include "base/core/Messages.h"
#include "files/core/HedFile.h"
#include "files/core/ItemReader.h"
#include "files/core/TimeStamps.h"
#include "files/core/ValuesFile.h"
#include "files/core/WholeRecords.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QString kDat = QStringLiteral("Fehler beim Speichern der .DAT Datei");
const QString kTim = QStringLiteral("Fehler beim Speichern der .TIM Datei");

// The recorder in this process on a new series at 0.1 s, on a clock the test moves, its
// output caught in files.
struct Recording {
    MemorySettingsStore settings;
    ManualClock clock;
    std::unique_ptr<Recorder> recorder;
    std::FILE* off = std::tmpfile();
    std::FILE* err = std::tmpfile();

    Recording(const QString& series, const QByteArray& port, int count) {
        RecordOptions opt;
        opt.series = series;
        opt.port = QString::fromLatin1(port);
        opt.type = kType;
        opt.start = QStringLiteral("now");
        opt.interval = QStringLiteral("0.1");
        opt.count = QString::number(count);
        recorder = std::make_unique<Recorder>(opt, settings, clock);
        recorder->off = off;
        recorder->error = err;
    }
    ~Recording() {
        std::fclose(off);
        std::fclose(err);
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    QString messages() { return QString::fromUtf8(content(err)); }
    int outputLines() { return int(content(off).count('\n')); }
    int runRecorder() { return recordingRuns(*recorder, clock); }
    // The instrument on the pty, a record every `ms` of the recorder's clock.
    std::unique_ptr<Feeder> device(Pty& pty, int ms, std::function<QByteArray(int)> record) {
        return std::make_unique<Feeder>(pty, clock, ms, std::move(record), [this] { return recorder->port().isOpen(); });
    }
};

// What a reopened series holds: whole measurements, the header's count, the times.
struct Reopened {
    int runs = -1, header = -1, times = -1;
};

Reopened againOpen(const QString& base, int channels) {
    Reopened w;
    auto v = std::make_unique<V>();
    v->DateiOffen = true;
    v->DatName = base + QStringLiteral("DAT");
    v->KanalModus = channels;
    struct NoStatistics : Statistics {
        void ResetStatistik() override {}
        void UpdateStatistik(int, double) override {}
        void ShowStatistik(int) override {}
        QString FormatZeit(int32_t) override { return {}; }
    } statistics;
    DatFile dat;
    ValuesFile::LoadValues(*v, dat, statistics);
    w.runs = int(v->MessZaehler);
    ItemReader reader;
    if (reader.openFile(base + QStringLiteral("HED"))) {
        const HedReading L = HedFile::parse(reader, HedData{});
        if (L.ok) w.header = L.data.AnzMesswerte;
    }
    const TimeStamps::TimReading t = TimeStamps::readFile(base);
    if (t.result == TimeStamps::TimReading::Result::Valid) w.times = int(t.times.size());
    return w;
}

// ---- failures put into the files layer's system calls

enum class FailPoint { Write, HalfWritten, Sync };
enum class Header { New, InPlace, NotAtAll };  // how the header can still be written after the failure

struct Intervention {
    QString suffix;        // ".DAT" or ".TIM": the file that fails
    FailPoint place = FailPoint::Write;
    int from = 0;          // the measurement (from 0) at which it fails
    int error = ENOSPC;
    Header header = Header::New;
    int counted = 0;
    bool triggered = false;
    bool halfWritten = false;
};
Intervention* gIntervention = nullptr;
WholeRecords::Calls gReal;

QString pathOf(int fd) {
    char buf[4096];
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), buf, sizeof buf);
    return n > 0 ? QString::fromLocal8Bit(buf, int(n)) : QString();
}
bool hits(int fd) { return pathOf(fd).endsWith(gIntervention->suffix, Qt::CaseInsensitive); }
bool headerLocked(int fd, Header from) {
    return gIntervention->triggered && gIntervention->header >= from && pathOf(fd).contains(QLatin1String(".HED"));
}
ssize_t fail(int error) {
    errno = error;
    return -1;
}

ssize_t interventionWrite(int fd, const void* p, size_t n) {
    Intervention& e = *gIntervention;
    if (headerLocked(fd, Header::InPlace)) return fail(e.error);     // no new header file can be made
    if (e.place != FailPoint::Sync && hits(fd)) {
        if (e.halfWritten) {
            e.halfWritten = false;
            return fail(e.error);
        }
        if (e.counted++ == e.from) {
            e.triggered = true;
            if (e.place == FailPoint::HalfWritten && n > 1) {
                e.halfWritten = true;
                return gReal.write(fd, p, n / 2);
            }
            return fail(e.error);
        }
    }
    return gReal.write(fd, p, n);
}
ssize_t interventionPwrite(int fd, const void* p, size_t n, off_t pos) {
    if (headerLocked(fd, Header::NotAtAll)) return fail(gIntervention->error);
    return gReal.pwrite(fd, p, n, pos);
}
int interventionFsync(int fd) { return headerLocked(fd, Header::InPlace) ? int(fail(gIntervention->error)) : gReal.fsync(fd); }
int interventionFdatasync(int fd) {
    Intervention& e = *gIntervention;
    if (headerLocked(fd, Header::NotAtAll)) return int(fail(e.error));
    if (e.place == FailPoint::Sync && !e.triggered && hits(fd) && e.counted++ == e.from) {
        e.triggered = true;
        return int(fail(e.error));
    }
    return gReal.fdatasync(fd);
}

struct InterventionOn {
    explicit InterventionOn(Intervention& e) {
        gIntervention = &e;
        gReal = WholeRecords::setCalls({interventionWrite, interventionPwrite, interventionFsync, interventionFdatasync});
    }
    ~InterventionOn() {
        WholeRecords::setCalls(gReal);
        gIntervention = nullptr;
    }
    InterventionOn(const InterventionOn&) = delete;
    InterventionOn& operator=(const InterventionOn&) = delete;
};

QByteArray wert(int n, int channels) { return channels == 1 ? tem(20 + 0.1 * n) : td(20 + 0.1 * n, -5 - 0.1 * n); }

// A small tmpfs mounted on a folder of its own, unmounted again at the end.
struct Tmpfs {
    QTemporaryDir dir;
    bool ok = false;
    QString reason;
    explicit Tmpfs(const char* options) {
        if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0)
            ok = true;
        else
            reason = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~Tmpfs() {
        if (ok) ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    qint64 free() const {
        struct statvfs s {};
        return ::statvfs(QFile::encodeName(dir.path()).constData(), &s) == 0 ? qint64(s.f_bavail) * qint64(s.f_bsize) : -1;
    }
};

}  // namespace

class TstWritefail : public QObject {
    Q_OBJECT
private slots:
    void intervention_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("channels");
        const int S = int(FailPoint::Write), H = int(FailPoint::HalfWritten), Y = int(FailPoint::Sync);
        const int fresh = int(Header::New), site = int(Header::InPlace), notAtAll = int(Header::NotAtAll);
        QTest::newRow("DAT full at the first") << "DAT" << S << 0 << ENOSPC << fresh << 1;
        QTest::newRow("DAT full at the fourth, header in place") << "DAT" << S << 3 << ENOSPC << site << 1;
        QTest::newRow("DAT pair half written, header in place") << "DAT" << H << 2 << ENOSPC << site << 2;
        QTest::newRow("DAT quota at the third, header in place") << "DAT" << S << 2 << EDQUOT << site << 1;
        QTest::newRow("DAT sync EIO, no header") << "DAT" << Y << 3 << EIO << notAtAll << 2;
        QTest::newRow("TIM full at the first, header in place") << "TIM" << S << 0 << ENOSPC << site << 1;
        QTest::newRow("TIM full at the third pair") << "TIM" << S << 2 << ENOSPC << fresh << 2;
        QTest::newRow("TIM half written, header in place") << "TIM" << H << 3 << ENOSPC << site << 1;
        QTest::newRow("TIM sync EIO, no header") << "TIM" << Y << 3 << EIO << notAtAll << 1;
        QTest::newRow("TIM stick pulled (ENODEV), no header") << "TIM" << S << 1 << ENODEV << notAtAll << 2;
    }
    // Whichever file fails first, at whichever measurement: both files hold the measurements
    // before it and nothing of it, the header counts them where it can still be written
    // (else it keeps the count it was started with), one message names the file, exit 4.
    void intervention() {
        QFETCH(QString, file);
        QFETCH(int, place);
        QFETCH(int, from);
        QFETCH(int, error);
        QFETCH(int, header);
        QFETCH(int, channels);
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString base = dir.filePath(QStringLiteral("serie."));
        Intervention e;
        e.suffix = QLatin1Char('.') + file;
        e.place = FailPoint(place);
        e.from = from;
        e.error = error;
        e.header = Header(header);
        int code = -1;
        Recording a(base + QStringLiteral("DAT"), pty.slave, 20);
        {
            InterventionOn enabled(e);
            const auto device = a.device(pty, 30, [channels](int n) { return wert(n, channels); });
            code = a.runRecorder();
        }
        const QString messages = a.messages();
        QVERIFY2(e.triggered, qPrintable(messages));
        QCOMPARE(code, 4);
        QCOMPARE(messages.count(QStringLiteral("Fehler beim Speichern")), 1);
        QVERIFY2(messages.contains(file == QLatin1String("DAT") ? kDat : kTim), qPrintable(messages));
        QCOMPARE(linesIn(base + QStringLiteral("DAT")), from * channels);
        QVERIFY(readIn(base + QStringLiteral("DAT")).isEmpty() || readIn(base + QStringLiteral("DAT")).endsWith("\r\n"));
        QCOMPARE(linesIn(base + QStringLiteral("TIM")), from);
        QCOMPARE(a.outputLines(), from);   // a line on stdout for every measurement on disk, none more
        const Reopened w = againOpen(base, channels);
        QCOMPARE(w.runs, from);
        QCOMPARE(w.times, from);
        QCOMPARE(w.header, Header(header) == Header::NotAtAll ? 20 : from);  // else the count the run began with
    }

    void removedOrReadOnly_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("removeFile");
        QTest::newRow("DAT removed") << "DAT" << true;
        QTest::newRow("TIM removed") << "TIM" << true;
        QTest::newRow("DAT made read-only") << "DAT" << false;
        QTest::newRow("TIM made read-only") << "TIM" << false;
    }
    // A file removed or made read-only while the run writes it: the run ends at the next
    // measurement, the other file is cut back to the measurements before, exit 4.
    void removedOrReadOnly() {
        QFETCH(QString, file);
        QFETCH(bool, removeFile);
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString base = dir.filePath(QStringLiteral("serie."));
        const QString target = base + file;
        Recording a(base + QStringLiteral("DAT"), pty.slave, 30);
        const auto device = a.device(pty, 30, [](int n) { return wert(n, 1); });
        int until = -1;
        device->afterSend = [&] {
            if (until >= 0 || linesIn(base + QStringLiteral("TIM")) < 4) return;
            until = linesIn(base + QStringLiteral("TIM"));
            if (removeFile) QFile::remove(target);
            else QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        };
        QCOMPARE(a.runRecorder(), 4);
        const QString messages = a.messages();
        QCOMPARE(messages.count(QStringLiteral("Fehler beim Speichern")), 1);
        QVERIFY2(messages.contains(file == QLatin1String("DAT") ? kDat : kTim), qPrintable(messages));
        const QString other = base + (file == QLatin1String("DAT") ? QStringLiteral("TIM") : QStringLiteral("DAT"));
        QCOMPARE(linesIn(other), until);
        if (!removeFile) QCOMPARE(linesIn(target), until);
        QCOMPARE(againOpen(base, 1).header, until);
    }

    // The same in the program: the time-stamp file removed mid-run ends the run with the
    // message box naming it; the values file holds the same measurements, the header
    // counts them, and the series read back after the run shows them.
    void programTimestampGone() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock clock;
        ProgramRig r(QString::fromLatin1(pty.slave), clock);
        QVERIFY(r.newSeries(QStringLiteral("serie.DAT"), QStringLiteral("0.1"), QStringLiteral("50")));
        const QString tim = r.v.BasisName + QStringLiteral("TIM");
        Feeder device(pty, clock, 30, [](int n) { return td(20 + 0.1 * n, 70); }, [&r] { return r.port.isOpen(); });
        int until = -1;
        device.afterSend = [&] {
            if (until >= 0 || linesIn(tim) < 5) return;
            until = linesIn(tim);
            QFile::remove(tim);
        };
        r.w.cmdMessung_Start->click();   // returns when the run has begun
        QVERIFY(r.runEnd());
        QVERIFY(until >= 5);
        QCOMPARE(r.dialogs.texts(), (QStringList{kTim, QStringLiteral("Messreihe wurde abgeschlossen")}));
        QCOMPARE(r.datLines().size(), 2 * until);
        QCOMPARE(r.hedCount(), until);
        QCOMPARE(r.v.MessZaehler, double(until));  // read back by the Start button
    }

    // A real full file system: a 256 KiB tmpfs with room for one page of values and one of
    // times. The time-stamp file is the first to need a second page (after 132 lines): the
    // run ends there, the values file is cut back to the same 132 measurements, and the
    // header, for which no new file can be made, gets its count in place.
    void fullTmpfs() {
        Tmpfs fs("size=256k,mode=0755");
        if (!fs.ok) QSKIP(qPrintable(QStringLiteral("no tmpfs can be mounted here (%1); run as root to test a full disk").arg(fs.reason)));
        Pty pty;
        QVERIFY(pty.ok());
        const QString base = QDir(fs.dir.path()).filePath(QStringLiteral("voll."));
        HedData d;
        d.IntervallZeit = 0.1;
        d.AnzMesswerte = 1000;
        d.ObereGrenze = 100;
        d.Day = 1, d.Month = 1, d.Year = 2020;
        d.TriggerModus = {0, 0, 1, 1, 1, 1};   // stop and watch only below -200 degrees, as "Neu" sets them
        d.Schwelle = {0, 0, -200, -200, -200, -200};
        QCOMPARE(HedFile::write(base + QStringLiteral("HED"), d), 0);
        QFile empty(base + QStringLiteral("DAT"));   // an empty values file takes no page
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // Fill the rest but two pages: one for the header written at the start (it replaces
        // the old one, whose page comes free again), then one for each of DAT and TIM.
        const qint64 page = 4096;
        {
            QFile filler(QDir(fs.dir.path()).filePath(QStringLiteral("fueller")));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const qint64 n = fs.free() - 2 * page;
            QCOMPARE(filler.write(QByteArray(n, 'x')), n);
            filler.close();
        }
        QCOMPARE(fs.free(), 2 * page);
        RecordOptions opt;
        MemorySettingsStore settings;
        opt.series = base + QStringLiteral("DAT");
        opt.port = QString::fromLatin1(pty.slave);
        opt.type = kType;
        opt.start = QStringLiteral("now");
        opt.interval = QStringLiteral("0.1");
        opt.count = QStringLiteral("1000");
        ManualClock clock;
        Recorder recorder(opt, settings, clock);
        std::FILE* err = std::tmpfile();
        std::FILE* off = std::tmpfile();
        recorder.error = err;
        recorder.off = off;
        Feeder device(pty, clock, 30, [](int n) { return tem(20 + 0.1 * n); }, [&recorder] { return recorder.port().isOpen(); });
        const int code = recordingRuns(recorder, clock);
        const QString messages = QString::fromUtf8(content(err));
        std::fclose(err);
        std::fclose(off);
        QVERIFY2(code == 4, qPrintable(messages));
        QVERIFY2(messages.contains(kTim), qPrintable(messages));
        QCOMPARE(messages.count(QStringLiteral("Fehler beim Speichern")), 1);
        const int times = linesIn(base + QStringLiteral("TIM"));
        QCOMPARE(times, int(page / TimeStamps::line(clock.now()).size()));
        QCOMPARE(linesIn(base + QStringLiteral("DAT")), times);
        const Reopened w = againOpen(base, 1);
        QCOMPARE(w.runs, times);
        QCOMPARE(w.times, times);
        QCOMPARE(w.header, times);
    }
};

QTEST_MAIN(TstWritefail)
#include "tst_writefail.moc"
