// tkv-record: the same instrument stream through the recorder and through the program's
// run engine gives the same files; bad command lines give their message and exit code and
// write nothing; SIGTERM mid-run leaves a whole series; a full disk ends the run with 4;
// a port that does not open ends it with 3.
// The recorder in this process runs on a clock the test moves (the records travel over a
// real pty); the built tkv-record runs on the real clock.
#include "RecordTestSupport.h"
#include "ProgramRig.h"
#include "Recorder.h"
#include "files/core/HedFile.h"
#include "files/core/ItemReader.h"
#include "files/core/TimeStamps.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// The instrument sends the value of the measurement that is due next, again and again, so
// both runs record the same values whatever their timing: value k belongs to measurement k.
QByteArray naechsterWert(const QString& datPfad, int kanaele) {
    const int k = zeilenIn(datPfad) / kanaele;
    return kanaele == 1 ? tem(20 + 0.5 * k) : td(20 + 0.5 * k, -10 - 0.5 * k);
}

RecordOptions optionen(const QString& serie, const QString& port) {
    RecordOptions opt;
    opt.serie = serie;
    opt.port = port;
    opt.typ = kTyp;
    opt.start = QStringLiteral("now");
    return opt;
}

// The recorder in this process on a clock the test moves, its standard output and error
// output caught in files.
struct Aufnahme {
    MemorySettingsStore settings;
    ManualClock uhr;
    Recorder recorder;
    std::FILE* aus = std::tmpfile();
    std::FILE* err = std::tmpfile();

    explicit Aufnahme(const RecordOptions& opt) : recorder(opt, settings, uhr) {
        recorder.aus = aus;
        recorder.fehler = err;
    }
    ~Aufnahme() {
        std::fclose(aus);
        std::fclose(err);
    }
    Aufnahme(const Aufnahme&) = delete;
    Aufnahme& operator=(const Aufnahme&) = delete;

    int ausfuehren() { return aufnahmeLaufen(recorder, uhr); }
    QByteArray ausgabe() { return inhalt(aus); }
    QString meldungen() { return QString::fromUtf8(inhalt(err)); }
    // The instrument on the pty, a record every `ms` of the recorder's clock.
    std::unique_ptr<Feeder> geraet(Pty& pty, int ms, std::function<QByteArray(int)> record) {
        return std::make_unique<Feeder>(pty, uhr, ms, std::move(record), [this] { return recorder.port().isOpen(); });
    }
};

}  // namespace

class TstRecord : public QObject {
    Q_OBJECT
private slots:
    void gleicheDateienWieDasProgramm_data() {
        QTest::addColumn<int>("kanaele");
        QTest::newRow("ein Kanal") << 1;
        QTest::newRow("zwei Kanäle") << 2;
    }
    // 0.5 s, 9 values (10 measurements): HED (times aside) and DAT byte for byte, TIM of
    // the same length, one stdout line per measurement.
    void gleicheDateienWieDasProgramm() {
        QFETCH(int, kanaele);
        QTemporaryDir dir;
        const QString gui = dir.filePath(QStringLiteral("gui.DAT")), rec = dir.filePath(QStringLiteral("rec.DAT"));
        {
            Pty pty;
            QVERIFY(pty.ok());
            ManualClock uhr;
            ProgramRig r(QString::fromLatin1(pty.slave), uhr);
            QVERIFY(r.neueSerie(gui, QStringLiteral("0.5"), QStringLiteral("9")));
            Feeder geraet(pty, uhr, 30, [&](int) { return naechsterWert(gui, kanaele); }, [&r] { return r.port.isOpen(); });
            r.w.mnuMessung_Starten->trigger();   // returns when the run has begun
            QVERIFY(r.laufEnde());
            QCOMPARE(r.v.AnzMesswerte, 10);
        }
        QByteArray ausgabe;
        {
            Pty pty;
            QVERIFY(pty.ok());
            RecordOptions opt = optionen(rec, QString::fromLatin1(pty.slave));
            opt.intervall = QStringLiteral("0.5");
            opt.anzahl = QStringLiteral("9");
            Aufnahme a(opt);
            const auto geraet = a.geraet(pty, 30, [&](int) { return naechsterWert(rec, kanaele); });
            QCOMPARE(a.ausfuehren(), int(RecordExit::Ok));
            ausgabe = a.ausgabe();
        }
        const QByteArray datGui = lesen(gui), datRec = lesen(rec);
        QCOMPARE(zeilenIn(gui), 10 * kanaele);
        QCOMPARE(datRec, datGui);
        const QString hedGui = dir.filePath(QStringLiteral("gui.HED")), hedRec = dir.filePath(QStringLiteral("rec.HED"));
        QCOMPARE(kopfOhneZeit(hedRec), kopfOhneZeit(hedGui));
        QCOMPARE(zeilenIn(dir.filePath(QStringLiteral("rec.TIM"))), 10);
        QCOMPARE(zeilenIn(dir.filePath(QStringLiteral("gui.TIM"))), 10);

        const QList<QByteArray> zeilen = ausgabe.trimmed().split('\n');
        QCOMPARE(zeilen.size(), 10);
        QVERIFY2(zeilen[0].startsWith("1 ") && zeilen[0].endsWith(kanaele == 1 ? " 20" : " 20 -10"), zeilen[0]);
        QVERIFY2(zeilen[9].startsWith("10 ") && zeilen[9].endsWith(kanaele == 1 ? " 24.5" : " 24.5 -14.5"), zeilen[9]);
    }

    void falscheAngaben_data() {
        QTest::addColumn<QStringList>("args");   // "@" stands for the temporary folder
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("meldung");
        const QString t = QStringLiteral("--type=") + kTyp;
        QTest::newRow("unbekannte Option") << QStringList{"--bogus", "@/s"} << 2 << "Unbekannte Option: --bogus";
        QTest::newRow("keine Messreihe") << QStringList{t} << 2 << "Keine Messreihe angegeben";
        QTest::newRow("Wert fehlt") << QStringList{"@/s", "--count"} << 2 << "Zur Option --count fehlt der Wert";
        QTest::newRow("Intervall zu klein") << QStringList{t, "--interval", "0.05", "@/s"} << 2
                                           << "Die Intervallzeit darf zw. 0.1 und 32000 sek liegen";
        QTest::newRow("Intervall zu groß") << QStringList{t, "--interval", "40000", "@/s"} << 2
                                          << "Die Intervallzeit darf zw. 0.1 und 32000 sek liegen";
        QTest::newRow("Intervall kein Wert") << QStringList{t, "--interval", "1x", "@/s"} << 2
                                            << "Die Intervallzeit darf zw. 0.1 und 32000 sek liegen";
        QTest::newRow("Intervall zwei Punkte") << QStringList{t, "--interval", "1.2.3", "@/s"} << 2
                                              << "Die Intervallzeit darf zw. 0.1 und 32000 sek liegen";
        QTest::newRow("Intervall nur Punkt") << QStringList{t, "--interval", "-.", "@/s"} << 2
                                            << "Die Intervallzeit darf zw. 0.1 und 32000 sek liegen";
        QTest::newRow("Anzahl 0") << QStringList{t, "--count", "0", "@/s"} << 2
                                  << "Die Anzahl der Messwerte darf zw. 1 und 10000 liegen";
        QTest::newRow("Anzahl 10001") << QStringList{t, "--count", "10001", "@/s"} << 2
                                      << "Die Anzahl der Messwerte darf zw. 1 und 10000 liegen";
        QTest::newRow("TimeOut") << QStringList{t, "--download", "--timeout", "70000", "@/s"} << 2
                                 << "Der TimeOut darf zw. 0 und 65000 ms liegen";
        const QString nachlauf = QStringLiteral("Nachlaufzeit der Fernanzeige nicht korrekt (0 bis 86400 s): ");
        QTest::newRow("Nachlauf negativ") << QStringList{t, "--listen-linger", "-1", "@/s"} << 2 << nachlauf + "-1";
        QTest::newRow("Nachlauf zu lang") << QStringList{t, "--listen-linger", "86401", "@/s"} << 2 << nachlauf + "86401";
        QTest::newRow("Nachlauf kein Wert") << QStringList{t, "--listen-linger", "1e3", "@/s"} << 2 << nachlauf + "1e3";
        QTest::newRow("Start-Zeit") << QStringList{t, "--start", "25:00", "@/s"} << 2 << "Start-Zeit nicht korrekt";
        QTest::newRow("Start-Zeit Form") << QStringList{t, "--start", "morgen", "@/s"} << 2 << "Start-Zeit nicht korrekt";
        QTest::newRow("Start-Zeit einstellig") << QStringList{t, "--start", "7:30", "@/s"} << 2
                                              << "Start-Zeit nicht korrekt";
        QTest::newRow("Start-Datum Form") << QStringList{t, "--start", "2030-1-01T10:00", "@/s"} << 2
                                         << "Start-Zeit nicht korrekt";
        QTest::newRow("Start-Datum ohne T") << QStringList{t, "--start", "2030-01-01 10:00", "@/s"} << 2
                                           << "Start-Zeit nicht korrekt";
        QTest::newRow("Start-Datum") << QStringList{t, "--start", "2030-02-31T10:00", "@/s"} << 2
                                     << "Start-Datum nicht korrekt";
        QTest::newRow("Ordner fehlt") << QStringList{t, "@/fehlt/s"} << 2 << "existiert nicht";
        QTest::newRow("kein Gerät") << QStringList{t, "--port", "@/datei", "@/s"} << 2 << "ist keine serielle Schnittstelle";
        QTest::newRow("port und com") << QStringList{"--port", "/dev/ttyS0", "--com", "2", "@/s"} << 2
                                      << "--port und --com schließen sich aus";
        QTest::newRow("kein Typ") << QStringList{"@/s"} << 2 << "Unbekannter Messgerätetyp \"kein\"";
        QTest::newRow("Typ unbekannt") << QStringList{"--type", "QX1", "@/s"} << 2 << "Unbekannter Messgerätetyp \"QX1\"";
    }
    // A clear message on stderr, the exit code, and nothing written.
    void falscheAngaben() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, meldung);
        QTemporaryDir dir;
        {
            QFile f(dir.filePath(QStringLiteral("datei")));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        for (QString& a : args) a.replace(QLatin1Char('@'), dir.path());
        QProcess p;
        p.setProcessEnvironment(leeresProfil(dir.filePath(QStringLiteral("profil"))));
        p.start(kRecord, args);
        QVERIFY(p.waitForFinished(15000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(err.contains(meldung), qPrintable(err));
        QCOMPARE(p.exitCode(), code);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("datei")});
    }

    // A port that does not open within --wait-port: exit 3 with the message, nothing
    // written (the recorder in this process: the second of waiting passes on its clock).
    void schnittstelleOeffnetNicht() {
        QTemporaryDir dir;
        const OptionsResult r = ParseRecordOptions({QStringLiteral("--type"), kTyp, QStringLiteral("--port"),
                                                    QStringLiteral("/dev/null"), QStringLiteral("--wait-port"),
                                                    QStringLiteral("1"), dir.filePath(QStringLiteral("s"))});
        QVERIFY2(r.ok(), qPrintable(r.fehler));
        Aufnahme a(r.opt);
        QCOMPARE(a.ausfuehren(), int(RecordExit::KeinPort));
        QVERIFY2(a.meldungen().contains(QStringLiteral("Die serielle Schnittstelle ist nicht verfügbar")),
                 qPrintable(a.meldungen()));
        QVERIFY(a.uhr.elapsedMs() >= 1000);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // A series whose values file is gone (only the header is left): the run records into a
    // new values file, as into an empty one, instead of ending at once with 0.
    void kopfOhneWertedatei() {
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString dat = dir.filePath(QStringLiteral("rest.DAT"));
        RecordOptions opt = optionen(dat, QString::fromLatin1(pty.slave));
        opt.intervall = QStringLiteral("0.1");
        opt.anzahl = QStringLiteral("2");
        const auto wert = [](int n) { return tem(20 + 0.1 * n); };
        {
            Aufnahme a(opt);
            const auto geraet = a.geraet(pty, 20, wert);
            QCOMPARE(a.ausfuehren(), int(RecordExit::Ok));
        }
        QVERIFY(QFile::remove(dat));
        QFile::remove(dir.filePath(QStringLiteral("rest.TIM")));
        Aufnahme a(opt);
        const auto geraet = a.geraet(pty, 20, wert);
        QCOMPARE(a.ausfuehren(), int(RecordExit::Ok));
        QCOMPARE(zeilenIn(dat), 3);
        QCOMPARE(zeilenIn(dir.filePath(QStringLiteral("rest.TIM"))), 3);
        QVERIFY2(a.meldungen().contains(QStringLiteral("Messreihe wurde abgeschlossen")), qPrintable(a.meldungen()));
    }

    // SIGTERM mid-run ends it like Stop: exit 0, the header states every value on disk.
    void sigtermMitten() {
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        Feeder geraet(pty, 40, [](int n) { return td(20 + 0.1 * n, 30); });
        QProcess p;
        p.setProcessEnvironment(leeresProfil(dir.filePath(QStringLiteral("profil"))));
        const QString serie = dir.filePath(QStringLiteral("lang"));
        p.start(kRecord, {QStringLiteral("--type"), kTyp, QStringLiteral("--port"), QString::fromLatin1(pty.slave),
                          QStringLiteral("--interval"), QStringLiteral("0.2"), QStringLiteral("--count"),
                          QStringLiteral("1000"), QStringLiteral("--start"), QStringLiteral("now"), serie});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY2_WITH_TIMEOUT(zeilenIn(serie + ".DAT") >= 10, p.readAllStandardError().constData(), 15000);
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const int werte = zeilenIn(serie + ".DAT") / 2;
        QVERIFY(werte >= 5);
        ItemReader reader;
        QVERIFY(reader.openFile(serie + ".HED"));
        const HedLesung L = HedFile::parse(reader, HedDaten{});
        QVERIFY(L.ok);
        QCOMPARE(L.daten.AnzMesswerte, werte);
        QCOMPARE(L.daten.KanalModus, 2);
        QCOMPARE(zeilenIn(serie + ".TIM"), werte);
    }

    // --start with a time that has passed: the run starts at once (not at the next clock
    // tick 10 s later), and the header keeps the start time as given, as the program's timed
    // start writes it.
    void startZeitVorbei() {
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString dat = dir.filePath(QStringLiteral("frueher.DAT"));
        RecordOptions opt = optionen(dat, QString::fromLatin1(pty.slave));
        opt.start = QStringLiteral("2020-01-01T08:15");
        opt.intervall = QStringLiteral("0.2");
        opt.anzahl = QStringLiteral("2");
        Aufnahme a(opt);
        const auto geraet = a.geraet(pty, 40, [](int n) { return tem(20 + 0.1 * n); });
        QCOMPARE(a.ausfuehren(), int(RecordExit::Ok));
        const qint64 dauer = a.uhr.elapsedMs();
        const QString meldungen = a.meldungen();
        QVERIFY2(dauer < 9000, qPrintable(QStringLiteral("%1 ms; %2").arg(dauer).arg(meldungen)));
        QCOMPARE(zeilenIn(dat), 3);
        ItemReader reader;
        QVERIFY(reader.openFile(dir.filePath(QStringLiteral("frueher.HED"))));
        const HedDaten d = HedFile::parse(reader, HedDaten{}).daten;
        QCOMPARE(QList<int>({d.Tag, d.Monat, d.Jahr, d.Std, d.Min}), QList<int>({1, 1, 2020, 8, 15}));
        QCOMPARE(d.AnzMesswerte, 3);
    }

    void startZeitKommt_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("Datum und Zeit") << QStringLiteral("yyyy-MM-ddThh:mm");
        QTest::newRow("Zeit heute") << QStringLiteral("hh:mm");
    }
    // --start with a time to come: the recorder says on stderr that it waits for it and
    // records nothing while the instrument sends; the stop (SIGTERM's beenden) then ends it
    // with 0, no values written, the header holding the start time as given.
    void startZeitKommt() {
        QFETCH(QString, format);
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString serie = dir.filePath(QStringLiteral("spaeter"));
        RecordOptions opt = optionen(serie, QString::fromLatin1(pty.slave));
        opt.intervall = QStringLiteral("0.2");
        // HH:MM means today: two minutes ahead, unless that is tomorrow already (the
        // recorder's clock starts where every ManualClock starts).
        const QDateTime jetzt = ManualClock().now();
        const QDateTime start = jetzt.addSecs(format.size() > 5 ? 86400 : 120);
        if (start.date() != jetzt.date() && format.size() == 5) QSKIP("too close to midnight");
        opt.start = start.toString(format);
        Aufnahme a(opt);
        const auto geraet = a.geraet(pty, 40, [](int n) { return td(20 + 0.1 * n, 30); });
        int code = -1;
        bool fertig = false;
        QObject::connect(&a.recorder, &Recorder::fertig, &a.recorder, [&](int c) {
            code = c;
            fertig = true;
        });
        a.recorder.starten();
        a.uhr.advance(60000);   // a run started by mistake would have recorded many values by now
        QVERIFY(!fertig);
        QCOMPARE(lesen(serie + ".DAT"), QByteArray());
        a.recorder.beenden();
        QVERIFY(a.uhr.runWhile([&] { return !fertig; }));
        QCOMPARE(code, 0);
        const QByteArray err = a.meldungen().toUtf8();
        QVERIFY2(err.contains("Warte auf Start-Zeit"), err.constData());
        QVERIFY2(err.contains(start.toString(QStringLiteral("dd.MM.yyyy hh:mm")).toUtf8()), err.constData());
        QVERIFY(a.ausgabe().isEmpty());
        QCOMPARE(lesen(serie + ".DAT"), QByteArray());
        ItemReader reader;
        QVERIFY(reader.openFile(serie + ".HED"));
        const HedDaten d = HedFile::parse(reader, HedDaten{}).daten;
        const QDate tag = start.date();
        const QTime zeit = start.time();
        QCOMPARE(QList<int>({d.Tag, d.Monat, d.Jahr, d.Std, d.Min}),
                 QList<int>({tag.day(), tag.month(), tag.year(), zeit.hour(), zeit.minute()}));
        QCOMPARE(d.AnzMesswerte, 100);   // the count of "Neu": no run took place
    }

    // A values file that cannot be written: the run ends, exit 4.
    void volleFestplatte() {
        if (!QFile::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full");
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString serie = dir.filePath(QStringLiteral("voll"));
        QVERIFY(HedFile::write(serie + ".HED", [] {
                    HedDaten d;
                    d.IntervallZeit = 0.2;
                    d.AnzMesswerte = 50;
                    d.ObereGrenze = 100;
                    d.Tag = 1, d.Monat = 1, d.Jahr = 2020;
                    return d;
                }()) == 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), serie + ".DAT"));
        RecordOptions opt = optionen(serie, QString::fromLatin1(pty.slave));
        opt.start.clear();   // interval and count from the header, as a bare command line
        Aufnahme a(opt);
        const auto geraet = a.geraet(pty, 40, [](int n) { return tem(20 + 0.1 * n); });
        QCOMPARE(a.ausfuehren(), int(RecordExit::Schreibfehler));
        QVERIFY2(a.meldungen().contains(QStringLiteral("Fehler beim Speichern der .DAT Datei")), qPrintable(a.meldungen()));
    }
    // The adapter pulled mid-run and put back (the device path points at a new pty): the
    // port is reopened, the run goes on to its count, stderr tells both changes.
    void abgezogenUndWieder() {
        QTemporaryDir dir;
        Pty erste, zweite;
        QVERIFY(erste.ok() && zweite.ok());
        const QString link = dir.filePath(QStringLiteral("ttyTKV"));
        QVERIFY(QFile::link(QString::fromLatin1(erste.slave), link));
        const QString dat = dir.filePath(QStringLiteral("ab.DAT"));
        RecordOptions opt = optionen(dat, link);
        opt.intervall = QStringLiteral("0.2");
        opt.anzahl = QStringLiteral("14");
        Aufnahme a(opt);
        const auto geraet = a.geraet(erste, 40, [](int n) { return tem(20 + 0.1 * n); });
        bool gewechselt = false;
        geraet->afterSend = [&] {
            if (gewechselt || zeilenIn(dat) < 5) return;
            gewechselt = true;
            geraet->pty = nullptr;
            // Unplugged: the device name goes first, as it does with a USB adapter. Closing
            // the pty frees its number, which another program (a test beside this one) may get
            // at once; a name still pointing there would give the recorder that program's line.
            QFile::remove(link);
            erste.close();
            QVERIFY(warteReal([&] { return !a.recorder.port().isOpen(); }));   // the port notices at once
            a.uhr.after(3000, [&] {   // plugged in again, as another pty behind the same name
                QFile::remove(link);
                QFile::link(QString::fromLatin1(zweite.slave), link);
                geraet->pty = &zweite;
            });
        };
        QCOMPARE(a.ausfuehren(), int(RecordExit::Ok));
        const QString meldungen = a.meldungen();
        QVERIFY(gewechselt);
        QCOMPARE(zeilenIn(dat), 15);
        for (const QByteArray& z : lesen(dat).split('\n').mid(0, 15))   // this instrument's channel only
            QVERIFY2(z.startsWith("0,"), z.constData());
        QVERIFY2(meldungen.contains(QStringLiteral("nicht mehr verfügbar")), qPrintable(meldungen));
        QVERIFY2(meldungen.contains(QStringLiteral("Schnittstelle wieder verbunden")), qPrintable(meldungen));
    }

    // A fast run (0.1 s, a record every 10 ms) with the adapter pulled twice for longer
    // than the run waits before it reports the silence: each return is one line on stderr,
    // however many records come before the run takes the next value.
    void wiederkehrEinmalGemeldet() {
        QTemporaryDir dir;
        Pty ptys[3];
        for (Pty& p : ptys) QVERIFY(p.ok());
        const QString link = dir.filePath(QStringLiteral("ttyTKV"));
        QVERIFY(QFile::link(QString::fromLatin1(ptys[0].slave), link));
        const QString dat = dir.filePath(QStringLiteral("schnell.DAT"));
        RecordOptions opt = optionen(dat, link);
        opt.intervall = QStringLiteral("0.1");
        opt.anzahl = QStringLiteral("39");
        Aufnahme a(opt);
        const auto geraet = a.geraet(ptys[0], 10, [](int n) { return tem(20 + 0.1 * (n % 100)); });
        int gezogen = 0;
        bool weg = false;
        geraet->afterSend = [&] {
            if (weg || gezogen == 2 || zeilenIn(dat) < 5 + 10 * gezogen) return;
            weg = true;
            geraet->pty = nullptr;
            QFile::remove(link);
            ptys[gezogen].close();
            ++gezogen;
            QVERIFY(warteReal([&] { return !a.recorder.port().isOpen(); }));   // the port notices at once
            a.uhr.after(5600, [&] {
                QFile::remove(link);
                QFile::link(QString::fromLatin1(ptys[gezogen].slave), link);
                geraet->pty = &ptys[gezogen];
                weg = false;
            });
        };
        QCOMPARE(a.ausfuehren(), int(RecordExit::Ok));
        const QString meldungen = a.meldungen();
        QCOMPARE(gezogen, 2);
        QCOMPARE(zeilenIn(dat), 40);
        QVERIFY2(meldungen.count(QStringLiteral("Keine Messwerte vom Messgerät seit")) == 2, qPrintable(meldungen));
        QVERIFY2(meldungen.count(QStringLiteral("nicht mehr verfügbar")) == 2, qPrintable(meldungen));
        const int wieder = int(meldungen.count(QStringLiteral("Schnittstelle wieder verbunden")) +
                               meldungen.count(QStringLiteral("Messgerät sendet wieder")));
        QVERIFY2(wieder == 2, qPrintable(meldungen));
    }

    // An instrument that falls silent during a run is reported once, by the run, and its
    // return is reported too; the run goes on.
    void stummesGeraetEinmalGemeldet() {
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString dat = dir.filePath(QStringLiteral("still.DAT"));
        RecordOptions opt = optionen(dat, QString::fromLatin1(pty.slave));
        opt.intervall = QStringLiteral("0.2");
        opt.anzahl = QStringLiteral("14");
        Aufnahme a(opt);
        const auto geraet = a.geraet(pty, 40, [](int n) { return tem(20 + 0.1 * n); });
        bool still = false;
        geraet->afterSend = [&] {
            if (still || zeilenIn(dat) < 5) return;
            still = true;
            geraet->pty = nullptr;   // silent for longer than both the run's and the recorder's limit
            a.uhr.after(11000, [&] { geraet->pty = &pty; });
        };
        QCOMPARE(a.ausfuehren(), int(RecordExit::Ok));
        const QString meldungen = a.meldungen();
        QVERIFY(still);
        QCOMPARE(zeilenIn(dat), 15);
        QVERIFY2(meldungen.count(QStringLiteral("Keine Messwerte vom Messgerät seit")) == 1, qPrintable(meldungen));
        QVERIFY2(!meldungen.contains(QStringLiteral("sendet nicht")), qPrintable(meldungen));
        QVERIFY2(meldungen.contains(QStringLiteral("Messgerät sendet wieder")), qPrintable(meldungen));
    }

    // --download: waits for the first value, ends TimeOut ms after the last, stores values,
    // end mark and header, prints the count.
    void download() {
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString dat = dir.filePath(QStringLiteral("dl.DAT"));
        RecordOptions opt = optionen(dat, QString::fromLatin1(pty.slave));
        opt.download = true;
        opt.timeout = QStringLiteral("400");
        Aufnahme a(opt);
        a.uhr.after(800, [&] {
            QByteArray burst;
            for (int i = 0; i < 25; ++i) burst += td(10 + i, 50 - i);
            QVERIFY(pty.write(burst));
            QVERIFY(pty.readByPort(burst.size()));
        });
        QCOMPARE(a.ausfuehren(), int(RecordExit::Ok));
        QCOMPARE(a.ausgabe().trimmed(), QByteArray("25"));
        const QList<QByteArray> zeilen = lesen(dat).split('\n');
        QCOMPARE(zeilen.size(), 25 * 2 + 2);   // the end mark, then nothing after its line end
        QCOMPARE(zeilen[0], QByteArray("0,10\r"));
        QCOMPARE(zeilen[49], QByteArray("1,26\r"));
        QCOMPARE(zeilen[50], QByteArray("-1\r"));
        ItemReader reader;
        QVERIFY(reader.openFile(dir.filePath(QStringLiteral("dl.HED"))));
        QCOMPARE(HedFile::parse(reader, HedDaten{}).daten.AnzMesswerte, 25);
    }
};

QTEST_MAIN(TstRecord)
#include "tst_record.moc"
