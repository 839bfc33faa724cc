// tkv-record --mqtt: bad MQTT options end tkv-record with 2 before it touches the series.
#include "RecordTestSupport.h"
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

namespace {

}  // namespace

class TstRecordMqtt : public QObject {
    Q_OBJECT
private slots:
    void wrongDetails_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("port") << QStringList{"--mqtt", "127.0.0.1:70000"} << "MQTT-Port außerhalb des Bereichs";
        QTest::newRow("passwortdatei") << QStringList{"--mqtt", "127.0.0.1", "--mqtt-user", "tkv",
                                                      "--mqtt-password-file", "/nicht/da"}
                                       << "MQTT-Passwortdatei nicht lesbar";
        QTest::newRow("ohne broker") << QStringList{"--mqtt-topic", "labor"} << "nur mit --mqtt";
    }

    void wrongDetails() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QProcess p;
        p.setProcessEnvironment(emptyProfile(dir.filePath(QStringLiteral("profil"))));
        p.start(kRecord, args + QStringList{QStringLiteral("--port"), QStringLiteral("/dev/null"),
                                            dir.filePath(QStringLiteral("reihe"))});
        QVERIFY(p.waitForFinished(15000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_MAIN(TstRecordMqtt)
#include "tst_record_mqtt.moc"
