#include "device/core/PortSettings.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"

#include <QtTest>

namespace {
const QString Else = QStringLiteral("sonstiges Messgerät");
void store(TestContext& t, const QString& section, const QString& key, const QString& value) {
    t.settings.values[section + QLatin1Char('|') + key] = value;
}
}  // namespace

class TstPortSettings : public QObject {
    Q_OBJECT
private slots:
    void readPortSettings_data() {
        // "-" = key not stored
        QTest::addColumn<QString>("comPort");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("rts");
        QTest::addColumn<QString>("handshake");
        QTest::addColumn<int>("portNr");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("rtsOn");
        QTest::addColumn<int>("flow");
        QTest::newRow("nothing stored") << "-" << "-" << "-" << "-" << 1 << "1200,N,8,1" << false << 0;
        QTest::newRow("as written") << " 2" << "9600,E,7,2" << "-1" << " 3" << 2 << "9600,E,7,2" << true << 3;
        QTest::newRow("rts blank zero") << " 2" << "-" << " 0" << "-" << 2 << "1200,N,8,1" << false << 0;
        QTest::newRow("rts zero") << "2" << "-" << "0" << "-" << 2 << "1200,N,8,1" << false << 0;
        QTest::newRow("rts empty") << "2" << "-" << "" << "-" << 2 << "1200,N,8,1" << false << 0;
        QTest::newRow("rts one") << "2" << "-" << "1" << "-" << 2 << "1200,N,8,1" << false << 0;
        QTest::newRow("rts blanks -1") << "2" << "-" << " - 1 " << "-" << 2 << "1200,N,8,1" << true << 0;
        QTest::newRow("rts True text") << "2" << "-" << "True" << "-" << 2 << "1200,N,8,1" << false << 0;
        QTest::newRow("port half to even") << "2.5" << "-" << "-" << "1.5" << 2 << "1200,N,8,1" << false << 2;
        QTest::newRow("port 3.5") << "3.5" << "-" << "-" << "-" << 4 << "1200,N,8,1" << false << 0;
        QTest::newRow("port text") << "Com2" << "-" << "-" << "x" << 0 << "1200,N,8,1" << false << 0;
        QTest::newRow("port trailing text") << " 7 (USB)" << "-" << "-" << "-" << 7 << "1200,N,8,1" << false << 0;
        QTest::newRow("settings kept as stored") << "1" << " 300,o,7,1 " << "-" << "-" << 1 << " 300,o,7,1 " << false << 0;
    }
    void readPortSettings() {
        QFETCH(QString, comPort);
        QFETCH(QString, settings);
        QFETCH(QString, rts);
        QFETCH(QString, handshake);
        TestContext t;
        t.v.GerTyp = Else;
        const QStringList keys{"ComPort", "Settings", "RTS", "Handshake"};
        const QStringList values{comPort, settings, rts, handshake};
        for (int i = 0; i < 4; ++i)
            if (values[i] != QLatin1String("-")) store(t, Else, keys[i], values[i]);
        store(t, PortSettings::TypeQX9100, QStringLiteral("ComPort"), QStringLiteral(" 5"));  // another section
        CallLog log;
        FakePortSetup device{log};
        QVERIFY(PortSettings::ReadPortSettings(t.ctx, device));
        QTEST(t.v.ComPortNr, "portNr");
        QTEST(t.v.ComSettings, "line");
        QTEST(t.v.ComRTS, "rtsOn");
        QTEST(t.v.ComHandshake, "flow");
        QVERIFY(t.dialogs.boxes.isEmpty());
    }

    void cancelAtFirstStartReadsTheDefaultsOfSection0() {
        TestContext t;
        store(t, PortSettings::TypeQX9100, QStringLiteral("ComPort"), QStringLiteral(" 3"));
        store(t, PortSettings::TypeQX9100, QStringLiteral("RTS"), QStringLiteral("-1"));
        t.v.GerTyp = QStringLiteral("0");
        t.v.ComPortNr = 3;
        t.v.ComRTS = true;
        CallLog log;
        FakePortSetup device{log};
        QVERIFY(PortSettings::ReadPortSettings(t.ctx, device));
        QCOMPARE(t.v.ComPortNr, 1);
        QCOMPARE(t.v.ComSettings, QStringLiteral("1200,N,8,1"));
        QCOMPARE(t.v.ComHandshake, 0);
        QCOMPARE(t.v.ComRTS, false);
    }

    void anUnreadableStoreIsReportedAndTheDialogShown() {
        TestContext t;
        CallLog log;
        FakePortSetup device{log};
        t.settings.failReads = true;
        t.v.GerTyp = PortSettings::TypeQX8100;
        t.v.ComPortNr = 4;
        t.v.ComSettings = QStringLiteral("4800,N,8,1");
        QVERIFY(!PortSettings::ReadPortSettings(t.ctx, device));
        QCOMPARE(t.dialogs.boxes.size(), 1);
        QCOMPARE(t.dialogs.boxes[0].title, QStringLiteral("TKV32"));
        QCOMPARE(t.dialogs.boxes[0].text, QStringLiteral("Fehler bei Lesen Der RegDaten / Zugriff verweigert"));
        QCOMPARE(t.dialogs.boxes[0].buttons, MsgButtons::Ok);
        QCOMPARE(log.count(QStringLiteral("ShowGerTyp")), 1);
        QCOMPARE(t.v.ComPortNr, 4);
        QCOMPARE(t.v.ComSettings, QStringLiteral("4800,N,8,1"));
    }

    void applyOpensAndConfigures() {
        TestContext t;
        t.v.ComPortNr = 3;
        t.v.ComSettings = QStringLiteral("1200,N,8,1");
        t.v.ComHandshake = 2;
        t.v.ComRTS = true;
        QVERIFY(PortSettings::ApplyPortSettings(t.ctx));
        QVERIFY(t.port.isOpen());
        QCOMPARE(t.port.portNumber(), 3);
        QCOMPARE(t.port.inputLength(), 1);
        QCOMPARE(t.port.settings(), QStringLiteral("1200,N,8,1"));
        QCOMPARE(t.port.handshake(), 2);
        QVERIFY(t.port.rts());
        QVERIFY(t.dialogs.boxes.isEmpty());

        // Applied again: the open port is closed first, the new number opened.
        t.port.calls.clear();
        t.v.ComPortNr = 5;
        QVERIFY(PortSettings::ApplyPortSettings(t.ctx));
        QCOMPARE(t.port.calls.mid(0, 3), QStringList({"close", "port 5", "open 5"}));
        QVERIFY(t.port.isOpen());
    }

    void portZeroLeavesThePortClosed() {
        TestContext t;
        QVERIFY(t.port.setPortNumber(2) && t.port.open());
        t.v.ComPortNr = 0;
        t.v.ComSettings = QStringLiteral("1200,N,8,1");
        QVERIFY(PortSettings::ApplyPortSettings(t.ctx));
        QVERIFY(!t.port.isOpen());
        QCOMPARE(t.port.inputLength(), 0);
        QCOMPARE(t.port.calls.filter(QStringLiteral("open")).size(), 1);  // only the test's own
    }

    void theDialogValuesMakeUpTheLineSettings() {
        TestContext t;
        t.v.ComPortNr = 1;
        t.v.ComSettings = QStringLiteral("1200,N,8,1");
        t.v.CfgBaud = QStringLiteral("9600");
        t.v.CfgParitaet = QStringLiteral("E");
        t.v.CfgDatenBits = QStringLiteral("7");
        t.v.CfgStopBits = QStringLiteral("2");
        QVERIFY(PortSettings::ApplyPortSettings(t.ctx));
        QCOMPARE(t.v.ComSettings, QStringLiteral("9600,E,7,2"));
        QCOMPARE(t.port.settings(), QStringLiteral("9600,E,7,2"));
    }

    void openFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << "missing" << "No such file or directory";
        QTest::newRow("busy") << "busy" << "Device or resource busy";
        QTest::newRow("denied") << "denied" << "Permission denied\nDer Benutzer muss zur Gruppe 'dialout' gehören.";
    }
    void openFailures() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        TestContext t;
        if (kind == QLatin1String("missing")) t.port.missingPorts << 4;
        if (kind == QLatin1String("busy")) t.port.busyPorts << 4;
        if (kind == QLatin1String("denied")) t.port.deniedPorts << 4;
        t.v.ComPortNr = 4;
        t.v.ComSettings = QStringLiteral("1200,N,8,1");
        QVERIFY(!PortSettings::ApplyPortSettings(t.ctx));
        QCOMPARE(t.dialogs.boxes.size(), 1);
        QCOMPARE(t.dialogs.boxes[0].icon, MsgIcon::Exclamation);
        QCOMPARE(t.dialogs.boxes[0].title, QStringLiteral("TKV32"));
        QCOMPARE(t.dialogs.boxes[0].text, text);
        QCOMPARE(t.port.portNumber(), 0);
        QVERIFY(!t.port.isOpen());
        QVERIFY(t.port.calls.filter(QStringLiteral("settings")).isEmpty());
        QVERIFY(t.settings.values.isEmpty());
    }

    void lineAndFlowFailuresStopBeforeRts() {
        for (const bool settingsFail : {true, false}) {
            TestContext t;
            t.port.rejectSettings = settingsFail;
            t.port.rejectHandshake = !settingsFail;
            t.v.ComPortNr = 1;
            t.v.ComSettings = QStringLiteral("1200,N,8,1");
            t.v.ComRTS = true;
            QVERIFY(!PortSettings::ApplyPortSettings(t.ctx));
            QCOMPARE(t.dialogs.texts(), QStringList(settingsFail ? "Invalid line settings" : "Unsupported flow control"));
            QCOMPARE(t.port.calls.filter(QStringLiteral("handshake")).size(), settingsFail ? 0 : 1);
            QVERIFY(t.port.calls.filter(QStringLiteral("rts")).isEmpty());
        }
    }

    void storedFormats() {
        TestContext t;
        t.v.ComPortNr = 2;
        t.v.ComSettings = QStringLiteral("1200,N,8,1");
        t.v.ComHandshake = 0;
        t.v.ComRTS = true;
        QVERIFY(PortSettings::StorePortSettings(t.ctx, PortSettings::TypeQX9100));
        const QMap<QString, QString> expected{{"QX9100/9200|ComPort", " 2"},
                                              {"QX9100/9200|Settings", "1200,N,8,1"},
                                              {"QX9100/9200|Handshake", " 0"},
                                              {"QX9100/9200|RTS", "-1"}};
        QCOMPARE(t.settings.values, expected);
        t.v.ComRTS = false;
        t.v.ComPortNr = 0;
        QVERIFY(PortSettings::StorePortSettings(t.ctx, PortSettings::TypeQX9100));
        QCOMPARE(t.settings.values.value("QX9100/9200|RTS"), QStringLiteral(" 0"));
        QCOMPARE(t.settings.values.value("QX9100/9200|ComPort"), QStringLiteral(" 0"));
        // What is stored reads back as it was.
        t.v.GerTyp = PortSettings::TypeQX9100;
        t.v.ComRTS = true;
        t.v.ComPortNr = 7;
        CallLog log;
        FakePortSetup device{log};
        QVERIFY(PortSettings::ReadPortSettings(t.ctx, device));
        QCOMPARE(t.v.ComRTS, false);
        QCOMPARE(t.v.ComPortNr, 0);
    }

    void splitLineSettings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("baud");
        QTest::addColumn<QString>("parity");
        QTest::addColumn<double>("data");
        QTest::addColumn<double>("stop");
        QTest::newRow("1200,E,7,2") << "1200,E,7,2" << 1200.0 << "E" << 7.0 << 2.0;
        QTest::newRow("lower parity") << "300,o,8,1" << 300.0 << "O" << 8.0 << 1.0;
        QTest::newRow("19200") << "19200,N,8,1" << 19200.0 << "N" << 8.0 << 1.0;
        QTest::newRow("two-character parity shifts") << "9600,NO,8,1" << 9600.0 << "N" << 0.0 << 0.0;
        QTest::newRow("1.5 stop bits") << "9600,N,8,1.5" << 9600.0 << "N" << 8.0 << 1.0;
        QTest::newRow("no comma") << "9600" << -1.0 << "9" << 0.0 << 0.0;
        QTest::newRow("empty") << "" << -1.0 << "" << 0.0 << 0.0;
        QTest::newRow("cut short") << "4800,E" << 4800.0 << "E" << 0.0 << 0.0;
    }
    void splitLineSettings() {
        QFETCH(QString, text);
        const PortSettings::LineFields f = PortSettings::SplitLineSettings(text);
        QTEST(f.baud, "baud");
        QTEST(f.parity, "parity");
        QTEST(f.dataBits, "data");
        QTEST(f.stopBits, "stop");
    }

    void typeLabels() {
        for (int i = 0; i < 3; ++i) QCOMPARE(PortSettings::TypeIndex(PortSettings::TypeLabel(i)), i);
        QCOMPARE(PortSettings::TypeIndex(QStringLiteral("kein")), 2);
        QCOMPARE(PortSettings::TypeIndex(QStringLiteral("0")), 2);
    }
};

QTEST_GUILESS_MAIN(TstPortSettings)
#include "tst_portsettings.moc"
