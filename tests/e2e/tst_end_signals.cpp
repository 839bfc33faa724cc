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
    void signalEndsRunTruly_data() {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalEndsRunTruly() {
        QFETCH(int, sig);
        QTemporaryDir dir;
        QProcess kind;
        kind.setProgram(QStringLiteral(TKV_RUN_CHILD));
        kind.setArguments({dir.path()});
        kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        int written = 0;
        QByteArray end;
        auto readIn = [&] {
            while (kind.canReadLine()) {
                const QByteArray line = kind.readLine().trimmed();
                if (line.startsWith("W ")) written = line.mid(2).toInt();
                if (line.startsWith("E ")) end = line.mid(2);
            }
        };
        QObject::connect(&kind, &QProcess::readyReadStandardOutput, readIn);
        kind.start();
        QVERIFY(kind.waitForStarted());
        // A few values in (two lines each), the next due in a moment: the signal falls
        // inside the run.
        QTRY_VERIFY_WITH_TIMEOUT(written >= 16, 30000);
        QVERIFY(end.isEmpty());
        QCOMPARE(::kill(pid_t(kind.processId()), sig), 0);
        QVERIFY(kind.waitForFinished(30000));
        readIn();
        QCOMPARE(kind.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kind.exitCode(), 0);

        const QString base = dir.filePath(QStringLiteral("kill."));
        const QStringList dat = ProgramRig::lines(base + QStringLiteral("DAT"));
        const QStringList hed = ProgramRig::lines(base + QStringLiteral("HED"));
        const TimeStamps::TimReading tim = TimeStamps::readFile(base);
        // Two channels: a pair of lines per value.
        QCOMPARE(dat.size() % 2, 0);
        const int values = int(dat.size() / 2);
        QVERIFY2(values >= 8 && dat.size() >= written, qPrintable(QString::number(values)));
        QVERIFY(hed.size() > 4);
        QCOMPARE(hed[4].toInt(), values);
        QCOMPARE(tim.result, TimeStamps::TimReading::Result::Valid);
        QCOMPARE(int(tim.times.size()), values);
        QCOMPARE(ProgramRig::lines(base + QStringLiteral("TIM")).size(), values);
        // The watchers heard the end, with the count on disk.
        QCOMPARE(end, "stopped " + QByteArray::number(values));
    }
};

QTEST_MAIN(TstEndSignals)
#include "tst_end_signals.moc"
