// tkv-record on a sigrok type: libsigrok's real FS9721 driver (peaktech-3330) reads a
// multimeter written here (SigrokGenerators.h) over a pty; the recorder in this process
// records a run on the real clock. Its values and time stamps are the instrument's, in
// order; °F, overload, hold and a meter switched to volts give what the manual says; the
// command line's faults give their message and exit code; the sigrok module comes into
// the process only with a sigrok type.
#include "RecordTestSupport.h"
#include "Recorder.h"
#include "SigrokGenerators.h"
#include "doubles/MemorySettingsStore.h"
#include "files/core/TimeStamps.h"
#include "platform/QtClock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

const QString kTreiber = QStringLiteral("peaktech-3330");

bool sigrokGeladen() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libsigrok");
}

// Counts what the watchers hear of the instrument.
struct Zaehler final : Watcher {
    int ablesungen = 0, ungueltig = 0;
    QList<double> werte;
    void reading(const Reading& a) override {
        ++ablesungen;
        werte << a.wert;
    }
    void instrumentSilent(bool, const QDateTime&) override {}
    void portChanged(bool, const QString&) override {}
    void invalidRecord() override { ++ungueltig; }
    void runStateChanged(const RunStatus&) override {}
    void valueRecorded(const RecordedValue&) override {}
    void conditionMet(const ConditionHit&) override {}
};

// The recorder in this process on the real clock, its output caught in files.
struct Aufnahme {
    MemorySettingsStore settings;
    QtClock uhr;
    Recorder recorder;
    Zaehler zaehler;
    std::FILE* aus = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int code = -1;

    explicit Aufnahme(const RecordOptions& opt) : recorder(opt, settings, uhr) {
        recorder.aus = aus;
        recorder.fehler = err;
        recorder.watchers().add(&zaehler);
        QObject::connect(&recorder, &Recorder::fertig, &recorder, [this](int c) { code = c; });
    }
    ~Aufnahme() {
        recorder.watchers().remove(&zaehler);
        std::fclose(aus);
        std::fclose(err);
    }
    Aufnahme(const Aufnahme&) = delete;
    Aufnahme& operator=(const Aufnahme&) = delete;

    // Starts and waits (at most a generous minute) until the recorder is over.
    bool laufen() {
        recorder.starten();
        return QTest::qWaitFor([this] { return code != -1; }, 60000);
    }
    QString meldungen() { return QString::fromUtf8(inhalt(err)); }
};

RecordOptions optionen(const QString& serie, const QString& port, const QString& kanaele = QString(),
                       const QString& treiber = kTreiber) {
    RecordOptions opt;
    opt.serie = serie;
    opt.sigrok = treiber + QStringLiteral(":conn=") + port;
    opt.kanaele = kanaele;
    opt.start = QStringLiteral("now");
    opt.wartePort = 5;
    return opt;
}

// The values of a one-channel values file ("0,20.3" a line).
QList<double> werteIn(const QString& dat) {
    QList<double> w;
    for (const QByteArray& z : lesen(dat).split('\n')) {
        const QByteArray t = z.trimmed();
        if (t.isEmpty()) continue;
        const QList<QByteArray> teile = t.split(',');
        if (teile.size() != 2 || teile[0] != "0") return {};
        w << teile[1].toDouble();
    }
    return w;
}

}  // namespace

class TstRecordSigrok : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Nothing of libsigrok before a sigrok type is used.
        QVERIFY(!sigrokGeladen());
    }

    // The instrument counts up by a tenth with every frame: the run's values are the
    // instrument's, rising, one time stamp for each.
    void laufMitDenWertenDesGeraets_data() {
        QTest::addColumn<bool>("fahrenheit");
        QTest::newRow("°C") << false;
        QTest::newRow("°F") << true;
    }
    void laufMitDenWertenDesGeraets() {
        QFETCH(bool, fahrenheit);
        QTemporaryDir dir;
        const QString dat = dir.filePath(QStringLiteral("s.DAT"));
        PtyGeraet geraet(50, [fahrenheit](int k) {
            Fs9721Anzeige a;
            a.art = fahrenheit ? Fs9721Anzeige::Art::Fahrenheit : Fs9721Anzeige::Art::Celsius;
            a.wert = 20.0 + 0.1 * k;
            return fs9721Frame(a);
        });
        QVERIFY(geraet.ok());
        RecordOptions opt = optionen(dat, geraet.port());
        opt.intervall = QStringLiteral("0.5");
        opt.anzahl = QStringLiteral("5");
        Aufnahme a(opt);
        QVERIFY(a.laufen());
        QCOMPARE(a.code, int(RecordExit::Ok));
        QVERIFY(sigrokGeladen());
        const QList<double> werte = werteIn(dat);
        QCOMPARE(werte.size(), 6);   // the start value and five more
        const double letzter = 20.0 + 0.1 * geraet.gesendet();
        for (int i = 0; i < werte.size(); ++i) {
            const double w = werte[i];
            QVERIFY2(w >= 20.0 && w <= letzter + 1e-9, qPrintable(QString::number(w)));
            QVERIFY2(std::fabs(w * 10 - std::round(w * 10)) < 1e-6, qPrintable(QString::number(w)));   // a value sent
            if (i > 0) QVERIFY2(w > werte[i - 1], qPrintable(QString::number(w)));
        }
        const TimeStamps::TimLesung tim = TimeStamps::lies(lesen(dir.filePath(QStringLiteral("s.TIM"))));
        QCOMPARE(tim.ergebnis, TimeStamps::TimLesung::Ergebnis::Gueltig);
        QCOMPARE(int(tim.zeiten.size()), 6);
        QCOMPARE(a.recorder.v().Celsius, !fahrenheit);
        QVERIFY(a.recorder.v().EinheitText.contains(fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C")));
        QVERIFY(!a.zaehler.werte.isEmpty());
        QCOMPARE(a.zaehler.ungueltig, 0);
    }

    // What the meter shows besides a live temperature is no reading: counted invalid,
    // nothing recorded; a meter on volts is named in the status line.
    void keinMesswert_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("overload");
        QTest::addColumn<bool>("hold");
        QTest::addColumn<QString>("status");
        QTest::newRow("Überlauf") << int(Fs9721Anzeige::Art::Celsius) << true << false << QString();
        QTest::newRow("Hold") << int(Fs9721Anzeige::Art::Celsius) << false << true << QString();
        QTest::newRow("Volt") << int(Fs9721Anzeige::Art::Volt) << false << false
                              << QStringLiteral("Das Messgerät misst Spannung, keine Temperatur: kein Messwert");
    }
    void keinMesswert() {
        QFETCH(int, art);
        QFETCH(bool, overload);
        QFETCH(bool, hold);
        QFETCH(QString, status);
        QTemporaryDir dir;
        const QString dat = dir.filePath(QStringLiteral("s.DAT"));
        PtyGeraet geraet(50, [&](int) {
            Fs9721Anzeige a;
            a.art = Fs9721Anzeige::Art(art);
            a.wert = 21.5;
            a.overload = overload;
            a.hold = hold;
            return fs9721Frame(a);
        });
        QVERIFY(geraet.ok());
        RecordOptions opt = optionen(dat, geraet.port());
        opt.intervall = QStringLiteral("0.2");
        opt.anzahl = QStringLiteral("1");
        Aufnahme a(opt);
        a.recorder.starten();
        QVERIFY(QTest::qWaitFor([&] { return a.zaehler.ungueltig >= 10 || a.code != -1; }, 60000));
        QCOMPARE(a.code, -1);   // the run waits for a value
        a.recorder.beenden();
        QVERIFY(QTest::qWaitFor([&] { return a.code != -1; }, 60000));
        QCOMPARE(a.code, int(RecordExit::Ok));
        QCOMPARE(a.zaehler.ablesungen, 0);
        QCOMPARE(zeilenIn(dat), 0);
        const QString err = a.meldungen();
        if (!status.isEmpty()) {
            QVERIFY2(err.contains(status), qPrintable(err));
            QCOMPARE(err.count(status), 1);   // told once
        } else {
            QVERIFY2(!err.contains(QStringLiteral("keine Temperatur")), qPrintable(err));
        }
    }

    // A meter switched to volts mid-run and back: only the temperatures are recorded, and
    // the status line says why the intervals pass.
    void umgeschaltetMitten() {
        QTemporaryDir dir;
        const QString dat = dir.filePath(QStringLiteral("s.DAT"));
        // 20 frames °C, 40 frames volts, then °C again (a frame every 50 ms).
        PtyGeraet geraet(50, [](int k) {
            Fs9721Anzeige a;
            const bool volt = k >= 20 && k < 60;
            a.art = volt ? Fs9721Anzeige::Art::Volt : Fs9721Anzeige::Art::Celsius;
            a.wert = volt ? 230.0 : 20.0 + 0.1 * k;
            return fs9721Frame(a);
        });
        QVERIFY(geraet.ok());
        RecordOptions opt = optionen(dat, geraet.port());
        opt.intervall = QStringLiteral("0.5");
        opt.anzahl = QStringLiteral("8");
        Aufnahme a(opt);
        QVERIFY(a.laufen());
        QCOMPARE(a.code, int(RecordExit::Ok));
        const QList<double> werte = werteIn(dat);
        QCOMPARE(werte.size(), 9);
        for (int i = 0; i < werte.size(); ++i) {
            QVERIFY2(werte[i] < 100, qPrintable(QString::number(werte[i])));   // never the volts
            if (i > 0) QVERIFY(werte[i] >= werte[i - 1]);
        }
        QVERIFY(a.zaehler.ungueltig > 0);
        QVERIFY2(a.meldungen().contains(QStringLiteral("misst Spannung")), qPrintable(a.meldungen()));
    }

    // The meter's line goes away mid-run (a pty closed, as an adapter pulled): the session
    // ends instead of polling the dead line, the recorder says so and opens the port again
    // every 2 s; when the meter is back on the same port, the run goes on with its values.
    void leitungWegUndWieder() {
        QTemporaryDir dir;
        const QString dat = dir.filePath(QStringLiteral("s.DAT"));
        auto erster = std::make_unique<PtyGeraet>(50, [](int k) {
            Fs9721Anzeige a;
            a.wert = 20.0 + 0.1 * (k % 100);
            return fs9721Frame(a);
        });
        QVERIFY(erster->ok());
        const QString port = erster->port();
        RecordOptions opt = optionen(dat, port);
        opt.intervall = QStringLiteral("0.5");
        opt.anzahl = QStringLiteral("9");
        Aufnahme a(opt);
        a.recorder.starten();
        QVERIFY(QTest::qWaitFor([&] { return zeilenIn(dat) >= 2; }, 60000));
        erster.reset();
        const QString weg = QStringLiteral("Schnittstelle %1 nicht mehr verfügbar, sie wird neu geöffnet").arg(port);
        QVERIFY(QTest::qWaitFor([&] { return a.meldungen().contains(weg); }, 60000));
        QCOMPARE(a.code, -1);   // the run goes on
        const int vorher = zeilenIn(dat);
        PtyGeraet zweiter(50, [](int k) {
            Fs9721Anzeige a;
            a.wert = 50.0 + 0.1 * (k % 100);
            return fs9721Frame(a);
        });
        QVERIFY(zweiter.ok());
        if (zweiter.port() != port) {
            a.recorder.beenden();
            QVERIFY(QTest::qWaitFor([&] { return a.code != -1; }, 60000));
            // QSKIP without its variadic part (clang's -Wpedantic)
            QTest::qSkip("the system gave the new pty another name; the reopening is not seen here", __FILE__, __LINE__);
            return;
        }
        QVERIFY(QTest::qWaitFor([&] { return a.code != -1; }, 60000));
        QCOMPARE(a.code, int(RecordExit::Ok));
        QVERIFY2(a.meldungen().contains(QStringLiteral("Schnittstelle wieder verbunden")), qPrintable(a.meldungen()));
        const QList<double> werte = werteIn(dat);
        QCOMPARE(werte.size(), 10);
        QVERIFY2(werte.last() >= 50.0, qPrintable(QString::number(werte.last())));
        for (int i = 0; i < vorher; ++i) QVERIFY(werte[i] < 50.0);
    }

    // Two of a four-channel logger's channels are Kanal 1 and Kanal 2: the run writes pairs,
    // T1 then T3, each from the logger's answers, rising.
    void zweiKanaeleEinesLoggers() {
        QTemporaryDir dir;
        const QString dat = dir.filePath(QStringLiteral("s.DAT"));
        PtyGeraet geraet(
            10,
            [](int k) {
                const double kanal[4] = {20.0 + 0.1 * k, 99.0, 30.0 + 0.1 * k, 98.0};
                return center309Frame(kanal);
            },
            PtyGeraet::Art::AufAnfrage);
        QVERIFY(geraet.ok());
        RecordOptions opt = optionen(dat, geraet.port(), QStringLiteral("T1,T3"), QStringLiteral("center-309"));
        opt.intervall = QStringLiteral("0.5");
        opt.anzahl = QStringLiteral("4");
        Aufnahme a(opt);
        QVERIFY(a.laufen());
        QCOMPARE(a.code, int(RecordExit::Ok));
        const QList<QByteArray> zeilen = lesen(dat).trimmed().split('\n');
        QCOMPARE(zeilen.size(), 10);   // five pairs
        double vorher = 0;
        for (int i = 0; i < zeilen.size(); i += 2) {
            QVERIFY2(zeilen[i].startsWith("0,") && zeilen[i + 1].startsWith("1,"), zeilen[i] + " " + zeilen[i + 1]);
            const double t1 = zeilen[i].mid(2).trimmed().toDouble(), t3 = zeilen[i + 1].mid(2).trimmed().toDouble();
            QVERIFY2(t1 >= 20.0 && t1 > vorher, zeilen[i]);
            // T3 of the same answer as T1, or of the one before it
            QVERIFY2(std::fabs(t3 - t1 - 10.0) < 0.05 || std::fabs(t3 - t1 - 9.9) < 0.05, zeilen[i] + " " + zeilen[i + 1]);
            vorher = t1;
        }
        QCOMPARE(zeilenIn(dir.filePath(QStringLiteral("s.TIM"))), 5);
        QCOMPARE(a.recorder.v().KanalModus, 2);
    }

    // A channel the instrument does not have: its message, exit 2, nothing recorded.
    void kanalFehlt_data() {
        QTest::addColumn<QString>("treiber");
        QTest::addColumn<QString>("kanaele");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Multimeter") << kTreiber << "T3" << "Das Messgerät hat keinen Kanal T3 (es hat P1; --channels)";
        QTest::newRow("Logger") << "center-309" << "T1,T5"
                                << "Das Messgerät hat keinen Kanal T5 (es hat T1, T2, T3, T4; --channels)";
    }
    void kanalFehlt() {
        QFETCH(QString, treiber);
        QFETCH(QString, kanaele);
        QFETCH(QString, meldung);
        QTemporaryDir dir;
        const bool logger = treiber == QLatin1String("center-309");
        PtyGeraet geraet(
            logger ? 10 : 50,
            [logger](int) {
                const double kanal[4] = {20, 21, 22, 23};
                return logger ? center309Frame(kanal) : fs9721Frame(Fs9721Anzeige{});
            },
            logger ? PtyGeraet::Art::AufAnfrage : PtyGeraet::Art::Sendet);
        QVERIFY(geraet.ok());
        Aufnahme a(optionen(dir.filePath(QStringLiteral("s.DAT")), geraet.port(), kanaele, treiber));
        QVERIFY(a.laufen());
        QCOMPARE(a.code, int(RecordExit::Argumente));
        QVERIFY2(a.meldungen().contains(meldung), qPrintable(a.meldungen()));
        QCOMPARE(zeilenIn(dir.filePath(QStringLiteral("s.DAT"))), 0);
    }

    // The built tkv-record: the message, the exit code, and nothing written.
    void falscheAngaben_data() {
        QTest::addColumn<QStringList>("args");   // "@" stands for the temporary folder
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Treiber fehlt") << QStringList{"--sigrok", "kein-treiber:conn=/dev/ttyUSB9", "@/s"} << 2
                                       << "Der sigrok-Treiber \"kein-treiber\" ist nicht installiert";
        QTest::newRow("Schnittstelle fehlt")
            << QStringList{"--sigrok", kTreiber + ":conn=@/tty-fehlt", "--wait-port", "1", "@/s"} << 3
            << "Die serielle Schnittstelle ist nicht verfügbar";
        QTest::newRow("Download") << QStringList{"--sigrok", kTreiber + ":conn=/dev/ttyUSB0", "--download", "@/s"} << 2
                                  << "Den Messwertspeicher übertragen nur die Messgeräte QX9100/9200 und QX8100/8200";
        QTest::newRow("mit --type") << QStringList{"--sigrok", kTreiber + ":conn=/dev/ttyUSB0", "--type", kTyp, "@/s"}
                                    << 2 << "--sigrok nennt Messgerät und Schnittstelle selbst";
        QTest::newRow("falsche Angabe") << QStringList{"--sigrok", kTreiber + ":port=/dev/ttyUSB0", "@/s"} << 2
                                        << "--sigrok: \"port=/dev/ttyUSB0\" verstehe ich nicht";
        QTest::newRow("kein Treiber") << QStringList{"--sigrok", ":conn=/dev/ttyUSB0", "@/s"} << 2
                                      << "--sigrok braucht einen Treiber";
        QTest::newRow("drei Kanäle") << QStringList{"--sigrok", "center-309:conn=/dev/ttyUSB0", "--channels", "T1,T2,T3", "@/s"}
                                     << 2 << "--channels: höchstens zwei Kanäle";
        QTest::newRow("Kanal doppelt") << QStringList{"--sigrok", "center-309:conn=/dev/ttyUSB0", "--channels", "T1,T1", "@/s"}
                                       << 2 << "--channels: Kanal 1 und Kanal 2 sind derselbe Kanal T1";
        QTest::newRow("Kanal leer") << QStringList{"--sigrok", "center-309:conn=/dev/ttyUSB0", "--channels", "T1,", "@/s"}
                                    << 2 << "--channels: ein Kanalname fehlt";
        QTest::newRow("Kanäle ohne sigrok") << QStringList{"--type", kTyp, "--channels", "T1", "@/s"} << 2
                                            << "--channels gilt nur mit --sigrok";
    }
    void falscheAngaben() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, meldung);
        QTemporaryDir dir;
        for (QString& a : args) a.replace(QLatin1Char('@'), dir.path());
        QProcess p;
        p.setProcessEnvironment(leeresProfil(dir.filePath(QStringLiteral("profil"))));
        p.start(kRecord, args);
        QVERIFY(p.waitForFinished(30000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(err.contains(meldung), qPrintable(err));
        QCOMPARE(p.exitCode(), code);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstRecordSigrok)
#include "tst_record_sigrok.moc"
