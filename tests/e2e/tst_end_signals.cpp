// The program ends a run truthfully on SIGTERM, SIGHUP and SIGINT: the program (a child
// process with an instrument on its pty, run_child.cpp) is signalled mid-run and ends by
// itself, its watchers heard "stopped", and the header states as many values as the values
// file and the times file hold.
#include "ProgramRig.h"
#include "files/core/TimeStamps.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

class TstEndSignals : public QObject {
    Q_OBJECT
private slots:
    void signalEndetLaufWahr_data() {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalEndetLaufWahr() {
        QFETCH(int, sig);
        QTemporaryDir dir;
        QProcess kind;
        kind.setProgram(QStringLiteral(TKV_RUN_CHILD));
        kind.setArguments({dir.path()});
        kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        int geschrieben = 0;
        QByteArray ende;
        auto lesen = [&] {
            while (kind.canReadLine()) {
                const QByteArray zeile = kind.readLine().trimmed();
                if (zeile.startsWith("W ")) geschrieben = zeile.mid(2).toInt();
                if (zeile.startsWith("E ")) ende = zeile.mid(2);
            }
        };
        QObject::connect(&kind, &QProcess::readyReadStandardOutput, lesen);
        kind.start();
        QVERIFY(kind.waitForStarted());
        // A few values in (two lines each), the next due in a moment: the signal falls
        // inside the run.
        QTRY_VERIFY_WITH_TIMEOUT(geschrieben >= 16, 30000);
        QVERIFY(ende.isEmpty());
        QCOMPARE(::kill(pid_t(kind.processId()), sig), 0);
        QVERIFY(kind.waitForFinished(30000));
        lesen();
        QCOMPARE(kind.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kind.exitCode(), 0);

        const QString basis = dir.filePath(QStringLiteral("kill."));
        const QStringList dat = ProgramRig::zeilen(basis + QStringLiteral("DAT"));
        const QStringList hed = ProgramRig::zeilen(basis + QStringLiteral("HED"));
        const TimeStamps::TimLesung tim = TimeStamps::liesDatei(basis);
        // Two channels: a pair of lines per value.
        QCOMPARE(dat.size() % 2, 0);
        const int werte = int(dat.size() / 2);
        QVERIFY2(werte >= 8 && dat.size() >= geschrieben, qPrintable(QString::number(werte)));
        QVERIFY(hed.size() > 4);
        QCOMPARE(hed[4].toInt(), werte);
        QCOMPARE(tim.ergebnis, TimeStamps::TimLesung::Ergebnis::Gueltig);
        QCOMPARE(int(tim.zeiten.size()), werte);
        QCOMPARE(ProgramRig::zeilen(basis + QStringLiteral("TIM")).size(), werte);
        // The watchers heard the end, with the count on disk.
        QCOMPARE(ende, "stopped " + QByteArray::number(werte));
    }
};

QTEST_MAIN(TstEndSignals)
#include "tst_end_signals.moc"
