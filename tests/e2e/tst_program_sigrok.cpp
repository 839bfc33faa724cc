// The program on a sigrok type: libsigrok's FS9721 driver reads a multimeter written here
// (SigrokGenerators.h) over a pty, and the program shows its readings in the reading
// fields and records a run from them, as it does with the family's instruments.
#include "SigrokGenerators.h"

#include "app/forms/Program.h"
#include "device/core/PortSettings.h"
#include "device/core/SigrokType.h"
#include "device/forms/FrmGerTyp.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/FakeNotifier.h"
#include "doubles/ManualClock.h"
#include "doubles/TestContext.h"
#include "files/core/TimeStamps.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

QStringList lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// The whole program over the doubles, started on the stored sigrok type.
struct SigrokRig : TestContext {
    QTemporaryDir dir;
    FakeNotifier notifier;
    std::unique_ptr<Program> program;

    explicit SigrokRig(const SigrokType& t, Clock* c = nullptr) : TestContext(c) {
        settings.write(Settings::General, Settings::Active, PortSettings::TypeSigrok);
        SigrokSettings::write(settings, t);
        program = std::make_unique<Program>(ctx, &notifier);
        program->start(QStringLiteral(TKV_BIN_DIR));
    }
    FrmMain& w() { return program->w; }
};

// Counts the readings the watchers hear, and whether the instrument's line is open.
struct Counter final : WatcherBase {
    int readings = 0;
    bool lost = false;
    void reading(const Reading&) override { ++readings; }
    void portChanged(bool open, const QString&) override { lost = !open; }
};

// How many of this process's open files are path (the pty generators hold one themselves).
int openFiles(const QString& path) {
    int n = 0;
    for (const QFileInfo& f : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        if (f.symLinkTarget() == path) ++n;
    return n;
}

bool sigrokLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libsigrok");
}

}  // namespace

class TstProgramSigrok : public QObject {
    Q_OBJECT
private slots:
    // A family type needs no libsigrok: neither start-up nor the device-type dialog on
    // such a type brings it into the process (first, before any sigrok type here).
    void familyTypeLoadsNoSigrok() {
        TestContext t;
        FakeNotifier notifier;
        t.settings.write(Settings::General, Settings::Active, QStringLiteral("QX9100/9200"));
        Program program(t.ctx, &notifier);
        program.start(QStringLiteral(TKV_BIN_DIR));
        QVERIFY(!program.sigrok.active());
        QVERIFY(program.w.mnuMessung_LoadWin->isEnabled());
        QVERIFY(!sigrokLoaded());
    }

    void readingsAndARunFromTheMeter_data() {
        QTest::addColumn<bool>("fahrenheit");
        QTest::newRow("°C") << false;
        QTest::newRow("°F") << true;
    }
    void readingsAndARunFromTheMeter() {
        QFETCH(bool, fahrenheit);
        PtyDevice device(50, [fahrenheit](int k) {
            Fs9721Display a;
            a.kind = fahrenheit ? Fs9721Display::Kind::Fahrenheit : Fs9721Display::Kind::Celsius;
            a.wert = 20.0 + 0.1 * k;
            return fs9721Frame(a);
        });
        QVERIFY(device.ok());
        SigrokType t;
        t.driver = QStringLiteral("peaktech-3330");
        t.conn = device.port();
        SigrokRig r(t);
        QVERIFY2(QTest::qWaitFor([&] { return r.program->sigrok.measuring(); }, 30000), qPrintable(r.msg.status()));
        QVERIFY(sigrokLoaded());
        QCOMPARE(r.v.GerTypTitel, QStringLiteral("sigrok: peaktech-3330"));
        QVERIFY(r.w().windowTitle().contains(QStringLiteral("sigrok: peaktech-3330")));
        QVERIFY(!r.w().mnuMessung_LoadWin->isEnabled());
        QCOMPARE(r.w().mnuMessung_LoadWin->toolTip(), SigrokController::downloadHint());
        QCOMPARE(r.port.portNumber(), 0);   // the program's own port stays closed

        // The reading field shows the meter's value, the unit labels its unit.
        QVERIFY(QTest::qWaitFor([&] { return r.w().txtMessWert[0]->text().startsWith(QStringLiteral("2")); }, 30000));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+(\\.\\d)?$")).match(r.w().txtMessWert[0]->text().trimmed()).hasMatch(),
                 qPrintable(r.w().txtMessWert[0]->text()));
        QCOMPARE(r.v.Celsius, !fahrenheit);
        QVERIFY(r.w().lblTemp[0]->text().contains(fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C")));

        // A run of 0.5 s intervals: its values are the meter's, rising, one time stamp each
        // (a whole number is written without its ".0", as the family's values are).
        r.dialogs.paths.enqueue(r.dir.filePath(QStringLiteral("serie.DAT")));
        r.w().mnuNeu->trigger();
        QVERIFY(r.v.DateiOffen);
        r.w().txtIntervallZeit->setText(QStringLiteral("0.5"));
        r.w().txtAnzMesswerte->setText(QStringLiteral("4"));
        r.w().cmdMessung_Start->click();
        QVERIFY(QTest::qWaitFor([&] { return !r.v.MessungLaeuft; }, 60000));
        const QStringList dat = lines(r.v.DatName);
        QCOMPARE(dat.size(), 5);
        const double last = 20.0 + 0.1 * device.sent();
        double before = 0;
        for (const QString& line : dat) {
            QVERIFY2(QRegularExpression(QStringLiteral("^0,\\d+(\\.\\d)?$")).match(line).hasMatch(), qPrintable(line));
            const double w = line.mid(2).toDouble();
            QVERIFY2(w >= 20.0 && w <= last + 1e-9 && w > before, qPrintable(line));
            before = w;
        }
        const TimeStamps::TimReading times = TimeStamps::readFile(r.v.BasisName);
        QCOMPARE(times.result, TimeStamps::TimReading::Result::Valid);
        QCOMPARE(int(times.times.size()), 5);
        QCOMPARE(r.dialogs.texts().filter(QStringLiteral("Fehler")), QStringList());
    }

    // The meter's line goes away mid-run (a pty closed, as an adapter pulled): the status
    // line says so, the run goes on and lets its intervals pass without values, the port is
    // looked for every 2 s on the program's clock; when the meter is back under the same name,
    // the status line says so and the run's values go on from the new meter.
    void lineGoneAndBack() {
        ManualClock clock;
        auto first = std::make_unique<PtyDevice>(50, [](int k) {
            Fs9721Display a;
            a.wert = 20.0 + 0.1 * (k % 100);
            return fs9721Frame(a);
        });
        QVERIFY(first->ok());
        PtyLink link;
        QVERIFY(link.ok());
        QVERIFY(link.pointAt(first->port()));
        const QString port = link.path();
        SigrokType t;
        t.driver = QStringLiteral("peaktech-3330");
        t.conn = port;
        SigrokRig r(t, &clock);
        QVERIFY2(QTest::qWaitFor([&] { return r.program->sigrok.measuring(); }, 30000), qPrintable(r.msg.status()));
        Counter counter;
        r.program->watchers.add(&counter);
        QStringList statuses;
        auto shown = r.msg.statusSink;
        r.msg.statusSink = [&statuses, shown](const QString& s) {
            statuses << s;
            if (shown) shown(s);
        };
        // One step of the manual clock for each new reading, or while the line is gone.
        int stepped = 0;
        auto drive = [&](const std::function<bool()>& over) {
            for (int n = 0; n < 2000 && !over(); ++n) {
                if (!QTest::qWaitFor([&] {
                        return over() || counter.readings > stepped || (counter.lost && !r.program->sigrok.scanning());
                    }, 20000))
                    return false;
                if (over()) break;
                stepped = counter.readings;
                if (!clock.step() && !QTest::qWaitFor(over, 20000)) return false;
            }
            return over();
        };

        r.dialogs.paths.enqueue(r.dir.filePath(QStringLiteral("serie.DAT")));
        r.w().mnuNeu->trigger();
        QVERIFY(r.v.DateiOffen);
        r.w().txtIntervallZeit->setText(QStringLiteral("0.5"));
        r.w().txtAnzMesswerte->setText(QStringLiteral("9"));
        r.w().cmdMessung_Start->click();
        QVERIFY(drive([&] { return lines(r.v.DatName).size() >= 2 || !r.v.MessungLaeuft; }));
        QVERIFY(r.v.MessungLaeuft);

        first.reset();
        link.remove();
        const QString gone = QStringLiteral("Schnittstelle %1 nicht mehr verfügbar, sie wird neu geöffnet").arg(port);
        QVERIFY(QTest::qWaitFor([&] { return statuses.contains(gone); }, 60000));
        QVERIFY(counter.lost);
        QVERIFY(!r.program->sigrok.measuring());
        QVERIFY(r.program->sigrok.reopening());
        QCOMPARE(r.w().txtMessWert[0]->text(), QStringLiteral("(kein)"));
        // While it is gone, intervals and looks for the port pass on the program's clock:
        // the run goes on, writes nothing, and nothing is opened.
        const int before = int(lines(r.v.DatName).size());
        const std::int64_t lostAt = clock.elapsedMs();
        while (clock.elapsedMs() - lostAt < 5000) {
            QVERIFY(clock.step());
            QVERIFY(QTest::qWaitFor([&] { return !r.program->sigrok.scanning(); }, 20000));
        }
        QVERIFY(QTest::qWaitFor([&] { return r.program->sigrok.reopening(); }, 20000));
        QVERIFY(r.v.MessungLaeuft);
        QCOMPARE(int(lines(r.v.DatName).size()), before);
        QVERIFY(!r.program->sigrok.measuring());
        QVERIFY(!statuses.join(QLatin1Char('|')).contains(QStringLiteral("wieder verbunden")));

        PtyDevice secondOne(50, [](int k) {
            Fs9721Display a;
            a.wert = 50.0 + 0.1 * (k % 100);
            return fs9721Frame(a);
        });
        QVERIFY(secondOne.ok());
        QVERIFY(link.pointAt(secondOne.port()));
        QVERIFY(drive([&] { return !r.v.MessungLaeuft; }));
        QVERIFY2(statuses.contains(QStringLiteral("Schnittstelle %1 wieder verbunden").arg(port)),
                 qPrintable(statuses.join(QLatin1Char('|'))));
        QVERIFY(r.program->sigrok.measuring());
        QVERIFY(!counter.lost);
        const QStringList dat = lines(r.v.DatName);
        QCOMPARE(dat.size(), 10);
        for (int i = 0; i < dat.size(); ++i) {
            const double w = dat[i].mid(2).toDouble();
            QVERIFY2(dat[i].startsWith(QStringLiteral("0,")) && (i < before ? w >= 20.0 && w < 50.0 : w >= 50.0),
                     qPrintable(dat.join(QLatin1Char(' '))));
        }
        const TimeStamps::TimReading times = TimeStamps::readFile(r.v.BasisName);
        QCOMPARE(int(times.times.size()), 10);
        r.program->watchers.remove(&counter);
    }

    // "Kanäle abfragen" in the device-type dialog: the driver's names for the instrument at
    // the port fill both channel fields (asked on a thread of its own: the click returns at
    // once); with no instrument there the stored names stay and the dialog says why.
    void channelNamesAskedOfTheInstrument_data() {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("instrument");   // 0 none, 1 the FS9721 meter, 2 the logger
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("kanal1");
        QTest::addColumn<QString>("kanal2");
        QTest::addColumn<QString>("message");
        QTest::newRow("Logger") << "center-309" << 2 << QStringList{"T1", "T2", "T3", "T4"} << "T2"
                                << "T4" << "Das Messgerät hat die Kanäle T1, T2, T3, T4";
        QTest::newRow("Logger, Kanal fehlt") << "center-309" << 2 << QStringList{"T1", "T2", "T3", "T4"} << "T2"
                                             << "T7" << "; einen Kanal T7 hat es nicht";
        QTest::newRow("Multimeter") << "peaktech-3330" << 1 << QStringList{"P1"} << "P1" << "keiner"
                                    << "Das Messgerät hat die Kanäle P1";
        QTest::newRow("keines da") << "center-309" << 0 << QStringList{"T2", "T4"} << "T2" << "T4"
                                   << "gibt es nicht; die Kanäle bleiben, wie sie sind";
    }
    void channelNamesAskedOfTheInstrument() {
        QFETCH(QString, driver);
        QFETCH(int, instrument);
        QFETCH(QStringList, offered);
        QFETCH(QString, kanal1);
        QFETCH(QString, kanal2);
        QFETCH(QString, message);
        std::unique_ptr<PtyDevice> device;
        if (instrument == 1)
            device = std::make_unique<PtyDevice>(50, [](int) { return fs9721Frame(Fs9721Display{}); });
        if (instrument == 2)
            device = std::make_unique<PtyDevice>(
                10,
                [](int) {
                    const double kanal[4] = {20, 21, 22, 23};
                    return center309Frame(kanal);
                },
                PtyDevice::Kind::OnRequest);
        QVERIFY(!device || device->ok());
        TestContext t;
        CallLog log;
        FakeHauptfenster window{t.v, log};
        FakeReceiver receive{t.v, t.port, log};
        FakePortSetup setup{log};
        SigrokType stored;
        stored.driver = driver;
        stored.conn = device ? device->port() : QStringLiteral("/dev/tkv-kein-geraet");
        if (instrument == 0) stored.channels = QStringList{"T2", "T4"};
        t.settings.write(Settings::General, Settings::Active, PortSettings::TypeSigrok);
        t.v.GerTyp = PortSettings::TypeSigrok;
        SigrokSettings::write(t.settings, stored);
        FrmGerTyp dlg(t.ctx, window, receive, setup);
        dlg.show();
        QVERIFY(dlg.optSigrok->isChecked());
        QCOMPARE(dlg.cboSigrokDriver->currentText(), driver);
        QTest::mouseClick(dlg.cmdSigrokChannels, Qt::LeftButton);
        QVERIFY(!dlg.cmdSigrokChannels->isEnabled());   // asked, the answer still to come
        QVERIFY(QTest::qWaitFor([&] { return dlg.cmdSigrokChannels->isEnabled(); }, 30000));
        const QString first = instrument == 2 ? QStringLiteral("Das Messgerät hat die Kanäle T1, T2, T3, T4") : message;
        QVERIFY2(dlg.lblSigrokChannels->text().endsWith(first), qPrintable(dlg.lblSigrokChannels->text()));
        for (int i = 0; i < 2; ++i) {
            QStringList items;
            for (int n = 1; n < dlg.cboSigrokChannel[i]->count(); ++n) items << dlg.cboSigrokChannel[i]->itemText(n);
            QCOMPARE(items, offered);
        }
        if (instrument == 2) {   // chosen after the answer
            dlg.cboSigrokChannel[0]->setCurrentIndex(2);
            dlg.cboSigrokChannel[1]->setCurrentText(kanal2);
            QTest::mouseClick(dlg.cmdSigrokChannels, Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] { return dlg.cmdSigrokChannels->isEnabled(); }, 30000));
            QVERIFY2(dlg.lblSigrokChannels->text().endsWith(message), qPrintable(dlg.lblSigrokChannels->text()));
        }
        QCOMPARE(dlg.cboSigrokChannel[0]->currentText(), kanal1);
        QCOMPARE(dlg.cboSigrokChannel[1]->currentText(), kanal2);
        if (device) QCOMPARE(openFiles(device->port()), 1);   // asked, then let go: only the generator's own
    }

    // Asked while the same instrument measures: the dialog takes the names from it instead
    // of a second look over the line it is reading, and the readings go on.
    void channelsOfTheMeasuringInstrument() {
        PtyDevice device(50, [](int k) {
            Fs9721Display a;
            a.wert = 20.0 + 0.1 * (k % 100);
            return fs9721Frame(a);
        });
        QVERIFY(device.ok());
        SigrokType t;
        t.driver = QStringLiteral("peaktech-3330");
        t.conn = device.port();
        SigrokRig r(t);
        QVERIFY2(QTest::qWaitFor([&] { return r.program->sigrok.measuring(); }, 30000), qPrintable(r.msg.status()));
        Counter counter;
        r.program->watchers.add(&counter);
        QVERIFY(QTest::qWaitFor([&] { return counter.readings > 0; }, 30000));
        QString answer;
        bool scanned = true;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* dlg = qobject_cast<FrmGerTyp*>(QApplication::activeModalWidget());
            if (!dlg) return;
            poll.stop();
            QTest::mouseClick(dlg->cmdSigrokChannels, Qt::LeftButton);
            scanned = !dlg->cmdSigrokChannels->isEnabled();   // a look of its own would be under way
            answer = dlg->lblSigrokChannels->text();
            dlg->CancelButton->click();
        });
        poll.start(20);
        r.w().mnuGerTypWahl->trigger();
        QVERIFY(!scanned);
        QCOMPARE(answer, QStringLiteral("Das Messgerät hat die Kanäle P1"));
        QVERIFY(r.program->sigrok.measuring());
        const int before = counter.readings;
        QVERIFY(QTest::qWaitFor([&] { return counter.readings > before; }, 30000));
        r.program->watchers.remove(&counter);
    }

    // A port with nothing there at start-up: the window does not wait for the look, the
    // status line says why there is no instrument, once; it is looked for every 2 s on the
    // program's clock, and when the meter is plugged in it is opened and measures.
    void anAbsentPortIsNamedAndLookedForAgain() {
        ManualClock clock;
        PtyLink link;
        QVERIFY(link.ok());
        SigrokType t;
        t.driver = QStringLiteral("peaktech-3330");
        t.conn = link.path();
        QStringList statuses;
        SigrokRig r(t, &clock);
        QVERIFY(!r.program->sigrok.measuring());
        // Start-up has returned before the look's answer.
        QCOMPARE(r.msg.status(), QStringLiteral("Suche das Messgerät (Treiber peaktech-3330) an %1 …").arg(link.path()));
        QVERIFY(!r.w().mnuMessung_LoadWin->isEnabled());
        const QString absent = QStringLiteral("Die Schnittstelle %1 gibt es nicht").arg(link.path());
        QVERIFY2(QTest::qWaitFor([&] { return r.msg.status() == absent; }, 30000), qPrintable(r.msg.status()));
        auto shown = r.msg.statusSink;
        r.msg.statusSink = [&statuses, shown](const QString& s) {
            statuses << s;
            if (shown) shown(s);
        };
        // Two more looks, on the clock: the reason is not repeated, nothing opens.
        for (int look = 0; look < 2; ++look) {
            QVERIFY(r.program->sigrok.reopening());
            const std::int64_t from = clock.elapsedMs();
            while (clock.elapsedMs() - from < SigrokController::kRetryMs) QVERIFY(clock.step());
            QVERIFY(QTest::qWaitFor([&] { return !r.program->sigrok.scanning(); }, 20000));
        }
        QCOMPARE(statuses, QStringList());
        QVERIFY(!r.program->sigrok.measuring());

        PtyDevice device(50, [](int k) {
            Fs9721Display a;
            a.wert = 30.0 + 0.1 * (k % 100);
            return fs9721Frame(a);
        });
        QVERIFY(device.ok());
        QVERIFY(link.pointAt(device.port()));
        // The clock moves on to the next look only while none is under way.
        QVERIFY(QTest::qWaitFor([&] {
            if (!r.program->sigrok.measuring() && !r.program->sigrok.scanning()) clock.step();
            return r.program->sigrok.measuring();
        }, 30000));
        QCOMPARE(statuses.last(), QStringLiteral("Schnittstelle %1 geöffnet").arg(link.path()));
        QVERIFY(QTest::qWaitFor([&] { return r.w().txtMessWert[0]->text().startsWith(QStringLiteral("3")); }, 30000));
    }
};

QTEST_MAIN(TstProgramSigrok)
#include "tst_program_sigrok.moc"
