// The program on a sigrok type: libsigrok's FS9721 driver reads a multimeter written here
// (SigrokGenerators.h) over a pty, and the program shows its readings in the reading
// fields and records a run from them, as it does with the family's instruments.
#include "SigrokGenerators.h"

#include "app/forms/Program.h"
#include "device/core/PortSettings.h"
#include "device/core/SigrokType.h"
#include "doubles/FakeNotifier.h"
#include "doubles/TestContext.h"
#include "files/core/TimeStamps.h"
#include "platform/SettingsStore.h"

#include <QAction>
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

    explicit SigrokRig(const SigrokType& t) {
        settings.write(Settings::General, Settings::Active, PortSettings::TypeSigrok);
        SigrokSettings::write(settings, t);
        program = std::make_unique<Program>(ctx, &notifier);
        program->start(QStringLiteral(TKV_BIN_DIR));
    }
    FrmMain& w() { return program->w; }
};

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
        QVERIFY2(r.program->sigrok.measuring(), qPrintable(r.msg.status()));
        QVERIFY(sigrokLoaded());
        QCOMPARE(r.v.GerTypTitel, QStringLiteral("sigrok: peaktech-3330"));
        QVERIFY(r.w().windowTitle().contains(QStringLiteral("sigrok: peaktech-3330")));
        QVERIFY(!r.w().mnuMessung_LoadWin->isEnabled());
        QCOMPARE(r.w().mnuMessung_LoadWin->toolTip(), SigrokController::DownloadHint);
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

    // A port with nothing there: the status line says so, nothing is shown as a reading.
    void anAbsentPortIsNamed() {
        SigrokType t;
        t.driver = QStringLiteral("peaktech-3330");
        t.conn = QStringLiteral("/dev/tkv-kein-geraet");
        SigrokRig r(t);
        QVERIFY(!r.program->sigrok.measuring());
        QVERIFY2(!r.msg.status().isEmpty(), "no status");
        QVERIFY(!r.w().mnuMessung_LoadWin->isEnabled());
    }
};

QTEST_MAIN(TstProgramSigrok)
#include "tst_program_sigrok.moc"
