// The program's live service: the command line before the settings store's [Netz], a bad
// value or an address in use shown once, the program running on without the service.
#include "app/forms/LiveStart.h"
#include "base/core/Messages.h"
#include "base/core/V.h"
#include "doubles/ManualClock.h"
#include "doubles/MemorySettingsStore.h"
#include "doubles/ScriptedDialogs.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
ProgramOptions options(const QStringList& args) {
    const ProgramOptionsResult r = ParseProgramOptions(args, QDir::currentPath());
    return r.opt;
}
}  // namespace

class TstLiveStart : public QObject {
    Q_OBJECT
    ManualClock clock;  // the service's deadlines: not reached here

private slots:
    void details_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("networkListen");
        QTest::addColumn<QString>("networkToken");
        QTest::addColumn<QString>("listen");
        QTest::addColumn<QString>("token");
        QTest::newRow("nichts") << QStringList{} << "" << "" << "" << "";
        QTest::newRow("nur [Netz]") << QStringList{} << "0.0.0.0:9000" << "/etc/tkv/token" << "0.0.0.0:9000" << "/etc/tkv/token";
        QTest::newRow("Befehlszeile vor [Netz]") << QStringList{"--listen", "8080"} << "0.0.0.0:9000" << "/etc/tkv/token"
                                                 << "8080" << "";
        QTest::newRow("nur der Schluessel") << QStringList{"--listen-token-file", "/t"} << "9000" << "/etc/tkv/token"
                                            << "9000" << "/t";
        QTest::newRow("mit =") << QStringList{"--listen=[::1]:8080", "--listen-token-file=/t", "reihe"} << "" << ""
                               << "[::1]:8080" << "/t";
    }
    void details() {
        QFETCH(QStringList, args);
        QFETCH(QString, networkListen);
        QFETCH(QString, networkToken);
        MemorySettingsStore s;
        if (!networkListen.isEmpty()) s.write(QStringLiteral("Netz"), QStringLiteral("Listen"), networkListen);
        if (!networkToken.isEmpty()) s.write(QStringLiteral("Netz"), QStringLiteral("ListenTokenFile"), networkToken);
        QString listen, token;
        LiveDetails(options(args), s, listen, token);
        QTEST(listen, "listen");
        QTEST(token, "token");
    }

    void missingValue() {
        const ProgramOptionsResult r = ParseProgramOptions({"--listen"}, QDir::currentPath());
        QCOMPARE(r.error, QStringLiteral("Zur Option --listen fehlt der Wert"));
    }

    void startOrMessage() {
        V v;
        MemorySettingsStore s;
        ScriptedDialogs d;
        Messages msg(d, v);
        QVERIFY(!startLiveService(options({}), s, d, msg, v, clock));
        QVERIFY(d.boxes.isEmpty());

        s.write(QStringLiteral("Netz"), QStringLiteral("Listen"), QStringLiteral("99999"));
        QVERIFY(!startLiveService(options({}), s, d, msg, v, clock));
        QCOMPARE(d.boxes.size(), 1);
        QVERIFY(d.boxes[0].text.contains(QStringLiteral("99999")));

        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost));
        const QString where = QStringLiteral("127.0.0.1:%1").arg(taken.serverPort());
        QVERIFY(!startLiveService(options({"--listen", where}), s, d, msg, v, clock));
        QCOMPARE(d.boxes.size(), 2);
        QCOMPARE(d.boxes[1].text, QStringLiteral("Adresse belegt: ") + where);

        QVERIFY(!startLiveService(options({"--listen", "0", "--listen-token-file", "/nicht/da"}), s, d, msg, v, clock));
        QCOMPARE(d.boxes.size(), 3);
        QVERIFY(d.boxes[2].text.contains(QStringLiteral("kann nicht gelesen werden")));

        auto service = startLiveService(options({"--listen", "127.0.0.1:0"}), s, d, msg, v, clock);
        QVERIFY(service);
        QVERIFY(service->port() != 0);
        QCOMPARE(d.boxes.size(), 3);
        QVERIFY(msg.status().isEmpty());
    }

    void openToTheNetwork() {
        V v;
        MemorySettingsStore s;
        ScriptedDialogs d;
        Messages msg(d, v);
        // Every address, no token: said once in a box and in the status line.
        auto service = startLiveService(options({"--listen", "0.0.0.0:0"}), s, d, msg, v, clock);
        QVERIFY(service);
        QCOMPARE(d.boxes.size(), 1);
        QCOMPARE(d.boxes[0].icon, MsgIcon::Exclamation);
        QVERIFY2(d.boxes[0].text.contains(QStringLiteral("ohne Schlüssel aus dem Netz erreichbar")), qPrintable(d.boxes[0].text));
        QVERIFY(d.boxes[0].text.contains(service->address()));
        QVERIFY2(msg.status().contains(QStringLiteral("ohne Schlüssel")), qPrintable(msg.status()));
        service.reset();

        // With a token nothing is said.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("schluessel"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("geheim\n");
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        msg.SetStatus(QString());
        service = startLiveService(options({"--listen", "0.0.0.0:0", "--listen-token-file", path}), s, d, msg, v, clock);
        QVERIFY(service);
        QCOMPARE(d.boxes.size(), 1);
        QVERIFY(msg.status().isEmpty());
        service.reset();

        // A token file every user may read is refused: the program runs on without the service.
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ReadOther));
        s.write(QStringLiteral("Netz"), QStringLiteral("Listen"), QStringLiteral("0"));
        s.write(QStringLiteral("Netz"), QStringLiteral("ListenTokenFile"), path);
        QVERIFY(!startLiveService(options({}), s, d, msg, v, clock));
        QCOMPARE(d.boxes.size(), 2);
        QVERIFY2(d.boxes[1].text.contains(QStringLiteral("chmod o-r")), qPrintable(d.boxes[1].text));
    }
};

QTEST_GUILESS_MAIN(TstLiveStart)
#include "tst_livestart.moc"
