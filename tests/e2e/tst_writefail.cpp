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
struct Aufnahme {
    MemorySettingsStore settings;
    ManualClock uhr;
    std::unique_ptr<Recorder> recorder;
    std::FILE* aus = std::tmpfile();
    std::FILE* err = std::tmpfile();

    Aufnahme(const QString& serie, const QByteArray& port, int anzahl) {
        RecordOptions opt;
        opt.serie = serie;
        opt.port = QString::fromLatin1(port);
        opt.typ = kTyp;
        opt.start = QStringLiteral("now");
        opt.intervall = QStringLiteral("0.1");
        opt.anzahl = QString::number(anzahl);
        recorder = std::make_unique<Recorder>(opt, settings, uhr);
        recorder->aus = aus;
        recorder->fehler = err;
    }
    ~Aufnahme() {
        std::fclose(aus);
        std::fclose(err);
    }
    Aufnahme(const Aufnahme&) = delete;
    Aufnahme& operator=(const Aufnahme&) = delete;
    QString meldungen() { return QString::fromUtf8(inhalt(err)); }
    int ausgabeZeilen() { return int(inhalt(aus).count('\n')); }
    int laufen() { return aufnahmeLaufen(*recorder, uhr); }
    // The instrument on the pty, a record every `ms` of the recorder's clock.
    std::unique_ptr<Feeder> geraet(Pty& pty, int ms, std::function<QByteArray(int)> record) {
        return std::make_unique<Feeder>(pty, uhr, ms, std::move(record), [this] { return recorder->port().isOpen(); });
    }
};

// What a reopened series holds: whole measurements, the header's count, the times.
struct Wieder {
    int messungen = -1, kopf = -1, zeiten = -1;
};

Wieder wiederOeffnen(const QString& basis, int kanaele) {
    Wieder w;
    auto v = std::make_unique<V>();
    v->DateiOffen = true;
    v->DatName = basis + QStringLiteral("DAT");
    v->KanalModus = kanaele;
    struct KeineStatistik : Statistiken {
        void ResetStatistik() override {}
        void UpdateStatistik(int, double) override {}
        void ShowStatistik(int) override {}
        QString FormatZeit(int32_t) override { return {}; }
    } statistik;
    DatDatei dat;
    ValuesFile::LoadValues(*v, dat, statistik);
    w.messungen = int(v->MessZaehler);
    ItemReader reader;
    if (reader.openFile(basis + QStringLiteral("HED"))) {
        const HedLesung L = HedFile::parse(reader, HedDaten{});
        if (L.ok) w.kopf = L.daten.AnzMesswerte;
    }
    const TimeStamps::TimLesung t = TimeStamps::liesDatei(basis);
    if (t.ergebnis == TimeStamps::TimLesung::Ergebnis::Gueltig) w.zeiten = int(t.zeiten.size());
    return w;
}

// ---- failures put into the files layer's system calls

enum class Stelle { Schreiben, Halb, Sync };
enum class Kopf { Neu, ImOrt, Nicht };   // how the header can still be written after the failure

struct Eingriff {
    QString endung;        // ".DAT" or ".TIM": the file that fails
    Stelle stelle = Stelle::Schreiben;
    int ab = 0;            // the measurement (from 0) at which it fails
    int fehler = ENOSPC;
    Kopf kopf = Kopf::Neu;
    int gezaehlt = 0;
    bool ausgeloest = false;
    bool halbGeschrieben = false;
};
Eingriff* gEingriff = nullptr;
WholeRecords::Aufrufe gEcht;

QString pfadVon(int fd) {
    char buf[4096];
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), buf, sizeof buf);
    return n > 0 ? QString::fromLocal8Bit(buf, int(n)) : QString();
}
bool trifft(int fd) { return pfadVon(fd).endsWith(gEingriff->endung, Qt::CaseInsensitive); }
bool kopfGesperrt(int fd, Kopf ab) {
    return gEingriff->ausgeloest && gEingriff->kopf >= ab && pfadVon(fd).contains(QLatin1String(".HED"));
}
ssize_t scheitern(int fehler) {
    errno = fehler;
    return -1;
}

ssize_t eingriffWrite(int fd, const void* p, size_t n) {
    Eingriff& e = *gEingriff;
    if (kopfGesperrt(fd, Kopf::ImOrt)) return scheitern(e.fehler);   // no new header file can be made
    if (e.stelle != Stelle::Sync && trifft(fd)) {
        if (e.halbGeschrieben) {
            e.halbGeschrieben = false;
            return scheitern(e.fehler);
        }
        if (e.gezaehlt++ == e.ab) {
            e.ausgeloest = true;
            if (e.stelle == Stelle::Halb && n > 1) {
                e.halbGeschrieben = true;
                return gEcht.write(fd, p, n / 2);
            }
            return scheitern(e.fehler);
        }
    }
    return gEcht.write(fd, p, n);
}
ssize_t eingriffPwrite(int fd, const void* p, size_t n, off_t pos) {
    if (kopfGesperrt(fd, Kopf::Nicht)) return scheitern(gEingriff->fehler);
    return gEcht.pwrite(fd, p, n, pos);
}
int eingriffFsync(int fd) { return kopfGesperrt(fd, Kopf::ImOrt) ? int(scheitern(gEingriff->fehler)) : gEcht.fsync(fd); }
int eingriffFdatasync(int fd) {
    Eingriff& e = *gEingriff;
    if (kopfGesperrt(fd, Kopf::Nicht)) return int(scheitern(e.fehler));
    if (e.stelle == Stelle::Sync && !e.ausgeloest && trifft(fd) && e.gezaehlt++ == e.ab) {
        e.ausgeloest = true;
        return int(scheitern(e.fehler));
    }
    return gEcht.fdatasync(fd);
}

struct EingriffAn {
    explicit EingriffAn(Eingriff& e) {
        gEingriff = &e;
        gEcht = WholeRecords::setzeAufrufe({eingriffWrite, eingriffPwrite, eingriffFsync, eingriffFdatasync});
    }
    ~EingriffAn() {
        WholeRecords::setzeAufrufe(gEcht);
        gEingriff = nullptr;
    }
    EingriffAn(const EingriffAn&) = delete;
    EingriffAn& operator=(const EingriffAn&) = delete;
};

QByteArray wert(int n, int kanaele) { return kanaele == 1 ? tem(20 + 0.1 * n) : td(20 + 0.1 * n, -5 - 0.1 * n); }

// A small tmpfs mounted on a folder of its own, unmounted again at the end.
struct Tmpfs {
    QTemporaryDir dir;
    bool ok = false;
    QString grund;
    explicit Tmpfs(const char* optionen) {
        if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV, optionen) == 0)
            ok = true;
        else
            grund = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~Tmpfs() {
        if (ok) ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    qint64 frei() const {
        struct statvfs s {};
        return ::statvfs(QFile::encodeName(dir.path()).constData(), &s) == 0 ? qint64(s.f_bavail) * qint64(s.f_bsize) : -1;
    }
};

}  // namespace

class TstWritefail : public QObject {
    Q_OBJECT
private slots:
    void eingriff_data() {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<int>("stelle");
        QTest::addColumn<int>("ab");
        QTest::addColumn<int>("fehler");
        QTest::addColumn<int>("kopf");
        QTest::addColumn<int>("kanaele");
        const int S = int(Stelle::Schreiben), H = int(Stelle::Halb), Y = int(Stelle::Sync);
        const int neu = int(Kopf::Neu), ort = int(Kopf::ImOrt), nicht = int(Kopf::Nicht);
        QTest::newRow("DAT full at the first") << "DAT" << S << 0 << ENOSPC << neu << 1;
        QTest::newRow("DAT full at the fourth, header in place") << "DAT" << S << 3 << ENOSPC << ort << 1;
        QTest::newRow("DAT pair half written, header in place") << "DAT" << H << 2 << ENOSPC << ort << 2;
        QTest::newRow("DAT quota at the third, header in place") << "DAT" << S << 2 << EDQUOT << ort << 1;
        QTest::newRow("DAT sync EIO, no header") << "DAT" << Y << 3 << EIO << nicht << 2;
        QTest::newRow("TIM full at the first, header in place") << "TIM" << S << 0 << ENOSPC << ort << 1;
        QTest::newRow("TIM full at the third pair") << "TIM" << S << 2 << ENOSPC << neu << 2;
        QTest::newRow("TIM half written, header in place") << "TIM" << H << 3 << ENOSPC << ort << 1;
        QTest::newRow("TIM sync EIO, no header") << "TIM" << Y << 3 << EIO << nicht << 1;
        QTest::newRow("TIM stick pulled (ENODEV), no header") << "TIM" << S << 1 << ENODEV << nicht << 2;
    }
    // Whichever file fails first, at whichever measurement: both files hold the measurements
    // before it and nothing of it, the header counts them where it can still be written
    // (else it keeps the count it was started with), one message names the file, exit 4.
    void eingriff() {
        QFETCH(QString, datei);
        QFETCH(int, stelle);
        QFETCH(int, ab);
        QFETCH(int, fehler);
        QFETCH(int, kopf);
        QFETCH(int, kanaele);
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString basis = dir.filePath(QStringLiteral("serie."));
        Eingriff e;
        e.endung = QLatin1Char('.') + datei;
        e.stelle = Stelle(stelle);
        e.ab = ab;
        e.fehler = fehler;
        e.kopf = Kopf(kopf);
        int code = -1;
        Aufnahme a(basis + QStringLiteral("DAT"), pty.slave, 20);
        {
            EingriffAn an(e);
            const auto geraet = a.geraet(pty, 30, [kanaele](int n) { return wert(n, kanaele); });
            code = a.laufen();
        }
        const QString meldungen = a.meldungen();
        QVERIFY2(e.ausgeloest, qPrintable(meldungen));
        QCOMPARE(code, 4);
        QCOMPARE(meldungen.count(QStringLiteral("Fehler beim Speichern")), 1);
        QVERIFY2(meldungen.contains(datei == QLatin1String("DAT") ? kDat : kTim), qPrintable(meldungen));
        QCOMPARE(zeilenIn(basis + QStringLiteral("DAT")), ab * kanaele);
        QVERIFY(lesen(basis + QStringLiteral("DAT")).isEmpty() || lesen(basis + QStringLiteral("DAT")).endsWith("\r\n"));
        QCOMPARE(zeilenIn(basis + QStringLiteral("TIM")), ab);
        QCOMPARE(a.ausgabeZeilen(), ab);   // a line on stdout for every measurement on disk, none more
        const Wieder w = wiederOeffnen(basis, kanaele);
        QCOMPARE(w.messungen, ab);
        QCOMPARE(w.zeiten, ab);
        QCOMPARE(w.kopf, Kopf(kopf) == Kopf::Nicht ? 20 : ab);   // else the count the run began with
    }

    void entferntOderSchreibgeschuetzt_data() {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<bool>("entfernen");
        QTest::newRow("DAT removed") << "DAT" << true;
        QTest::newRow("TIM removed") << "TIM" << true;
        QTest::newRow("DAT made read-only") << "DAT" << false;
        QTest::newRow("TIM made read-only") << "TIM" << false;
    }
    // A file removed or made read-only while the run writes it: the run ends at the next
    // measurement, the other file is cut back to the measurements before, exit 4.
    void entferntOderSchreibgeschuetzt() {
        QFETCH(QString, datei);
        QFETCH(bool, entfernen);
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString basis = dir.filePath(QStringLiteral("serie."));
        const QString ziel = basis + datei;
        Aufnahme a(basis + QStringLiteral("DAT"), pty.slave, 30);
        const auto geraet = a.geraet(pty, 30, [](int n) { return wert(n, 1); });
        int bis = -1;
        geraet->afterSend = [&] {
            if (bis >= 0 || zeilenIn(basis + QStringLiteral("TIM")) < 4) return;
            bis = zeilenIn(basis + QStringLiteral("TIM"));
            if (entfernen) QFile::remove(ziel);
            else QFile::setPermissions(ziel, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        };
        QCOMPARE(a.laufen(), 4);
        const QString meldungen = a.meldungen();
        QCOMPARE(meldungen.count(QStringLiteral("Fehler beim Speichern")), 1);
        QVERIFY2(meldungen.contains(datei == QLatin1String("DAT") ? kDat : kTim), qPrintable(meldungen));
        const QString andere = basis + (datei == QLatin1String("DAT") ? QStringLiteral("TIM") : QStringLiteral("DAT"));
        QCOMPARE(zeilenIn(andere), bis);
        if (!entfernen) QCOMPARE(zeilenIn(ziel), bis);
        QCOMPARE(wiederOeffnen(basis, 1).kopf, bis);
    }

    // The same in the program: the time-stamp file removed mid-run ends the run with the
    // message box naming it; the values file holds the same measurements, the header
    // counts them, and the series read back after the run shows them.
    void programmZeitstempelWeg() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock uhr;
        ProgramRig r(QString::fromLatin1(pty.slave), uhr);
        QVERIFY(r.neueSerie(QStringLiteral("serie.DAT"), QStringLiteral("0.1"), QStringLiteral("50")));
        const QString tim = r.v.BasisName + QStringLiteral("TIM");
        Feeder geraet(pty, uhr, 30, [](int n) { return td(20 + 0.1 * n, 70); }, [&r] { return r.port.isOpen(); });
        int bis = -1;
        geraet.afterSend = [&] {
            if (bis >= 0 || zeilenIn(tim) < 5) return;
            bis = zeilenIn(tim);
            QFile::remove(tim);
        };
        r.w.cmdMessung_Start->click();   // returns when the run has begun
        QVERIFY(r.laufEnde());
        QVERIFY(bis >= 5);
        QCOMPARE(r.dialogs.texts(), (QStringList{kTim, QStringLiteral("Messreihe wurde abgeschlossen")}));
        QCOMPARE(r.datZeilen().size(), 2 * bis);
        QCOMPARE(r.hedAnzahl(), bis);
        QCOMPARE(r.v.MessZaehler, double(bis));   // read back by the Start button
    }

    // A real full file system: a 256 KiB tmpfs with room for one page of values and one of
    // times. The time-stamp file is the first to need a second page (after 132 lines): the
    // run ends there, the values file is cut back to the same 132 measurements, and the
    // header, for which no new file can be made, gets its count in place.
    void volleTmpfs() {
        Tmpfs fs("size=256k,mode=0755");
        if (!fs.ok) QSKIP(qPrintable(QStringLiteral("no tmpfs can be mounted here (%1); run as root to test a full disk").arg(fs.grund)));
        Pty pty;
        QVERIFY(pty.ok());
        const QString basis = QDir(fs.dir.path()).filePath(QStringLiteral("voll."));
        HedDaten d;
        d.IntervallZeit = 0.1;
        d.AnzMesswerte = 1000;
        d.ObereGrenze = 100;
        d.Tag = 1, d.Monat = 1, d.Jahr = 2020;
        d.TriggerModus = {0, 0, 1, 1, 1, 1};   // stop and watch only below -200 degrees, as "Neu" sets them
        d.Schwelle = {0, 0, -200, -200, -200, -200};
        QCOMPARE(HedFile::write(basis + QStringLiteral("HED"), d), 0);
        QFile leer(basis + QStringLiteral("DAT"));   // an empty values file takes no page
        QVERIFY(leer.open(QIODevice::WriteOnly));
        leer.close();
        // Fill the rest but two pages: one for the header written at the start (it replaces
        // the old one, whose page comes free again), then one for each of DAT and TIM.
        const qint64 seite = 4096;
        {
            QFile fueller(QDir(fs.dir.path()).filePath(QStringLiteral("fueller")));
            QVERIFY(fueller.open(QIODevice::WriteOnly));
            const qint64 n = fs.frei() - 2 * seite;
            QCOMPARE(fueller.write(QByteArray(n, 'x')), n);
            fueller.close();
        }
        QCOMPARE(fs.frei(), 2 * seite);
        RecordOptions opt;
        MemorySettingsStore settings;
        opt.serie = basis + QStringLiteral("DAT");
        opt.port = QString::fromLatin1(pty.slave);
        opt.typ = kTyp;
        opt.start = QStringLiteral("now");
        opt.intervall = QStringLiteral("0.1");
        opt.anzahl = QStringLiteral("1000");
        ManualClock uhr;
        Recorder recorder(opt, settings, uhr);
        std::FILE* err = std::tmpfile();
        std::FILE* aus = std::tmpfile();
        recorder.fehler = err;
        recorder.aus = aus;
        Feeder geraet(pty, uhr, 30, [](int n) { return tem(20 + 0.1 * n); }, [&recorder] { return recorder.port().isOpen(); });
        const int code = aufnahmeLaufen(recorder, uhr);
        const QString meldungen = QString::fromUtf8(inhalt(err));
        std::fclose(err);
        std::fclose(aus);
        QVERIFY2(code == 4, qPrintable(meldungen));
        QVERIFY2(meldungen.contains(kTim), qPrintable(meldungen));
        QCOMPARE(meldungen.count(QStringLiteral("Fehler beim Speichern")), 1);
        const int zeiten = zeilenIn(basis + QStringLiteral("TIM"));
        QCOMPARE(zeiten, int(seite / TimeStamps::zeile(uhr.now()).size()));
        QCOMPARE(zeilenIn(basis + QStringLiteral("DAT")), zeiten);
        const Wieder w = wiederOeffnen(basis, 1);
        QCOMPARE(w.messungen, zeiten);
        QCOMPARE(w.zeiten, zeiten);
        QCOMPARE(w.kopf, zeiten);
    }
};

QTEST_MAIN(TstWritefail)
#include "tst_writefail.moc"
