#include "device/forms/FrmConfigScrn.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
// Clicks an option button on its indicator, as a user does.
void clickOption(QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

const QString Else = QStringLiteral("sonstiges Messgerät");

struct Fixture {
    TestContext t;
    CallLog log;
    FakePortSetup device{log};
    Fixture() { t.v.GerTyp = Else; }
    void store(const QString& key, const QString& value) { t.settings.values[Else + QLatin1Char('|') + key] = value; }
    QString stored(const QString& key) const { return t.settings.values.value(Else + QLatin1Char('|') + key, "<none>"); }
};

QStringList checkedNames(const QDialog& dlg) {
    QStringList names;
    for (auto* b : dlg.findChildren<QRadioButton*>())
        if (b->isChecked()) names << b->objectName();
    names.sort();
    return names;
}
}  // namespace

class TstFrmConfigScrn : public QObject {
    Q_OBJECT
private slots:
    void controlsAndCaptions() {
        Fixture f;
        FrmConfigScrn dlg(f.t.ctx, f.device);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Schnittstellen-Konfiguration"));
        const QList<QPair<QGroupBox*, QString>> frames{{dlg.fraComPort, "&Com Port"},    {dlg.fraBaud, "&Baud Rate"},
                                                       {dlg.fraParitaet, "&Parität"},    {dlg.fraDatenBits, "&Daten Bits"},
                                                       {dlg.fraStopBits, "&Stop Bits"},  {dlg.fraProtokoll, "&Protokoll"},
                                                       {dlg.fraRTS, "&RTS"}};
        for (const auto& [frame, title] : frames) QCOMPARE(frame->title(), title);
        QCOMPARE(dlg.ComPort[0]->text(), QStringLiteral("nicht verwenden"));
        QCOMPARE(dlg.ComPort[1]->text(), QStringLiteral("Com1 (/dev/fake1)"));
        QCOMPARE(dlg.ComPort[8]->text(), QStringLiteral("Com8 (/dev/fake8)"));
        const QList<QPair<QRadioButton*, QString>> options{
            {dlg.Baud3, "300"},       {dlg.Baud6, "600"},          {dlg.Baud12, "1200"},     {dlg.Baud24, "2400"},
            {dlg.Baud48, "4800"},     {dlg.Baud96, "9600"},        {dlg.NoParity, "keine"},  {dlg.EvenParity, "gerade"},
            {dlg.OddParity, "ungerade"}, {dlg.Data7, "7"},         {dlg.Data8, "8"},         {dlg.Stop1, "1"},
            {dlg.Stop2, "2"},         {dlg.NoFlow, "keines"},      {dlg.XonFlow, "Xon/Xoff"}, {dlg.RTSFlow, "RTS"},
            {dlg.BothFlow, "Xon/RTS"}, {dlg.EchoOn, "On"},         {dlg.EchoOff, "Off"}};
        for (const auto& [option, caption] : options) QCOMPARE(option->text(), caption);
        QCOMPARE(dlg.OKButton->text(), QStringLiteral("&OK"));
        QCOMPARE(dlg.CancelButton->text(), QStringLiteral("&Abbrechen"));
        QCOMPARE(dlg.findChild<QRadioButton*>(QStringLiteral("EvenParity")), dlg.EvenParity);
    }

    void loadSelectsTheStoredSettings_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("handshake");
        QTest::addColumn<QString>("rts");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("1200,E,7,2") << " 5" << "1200,E,7,2" << " 3" << "-1"
                                    << QStringList{"Baud12", "BothFlow", "ComPort5", "Data7", "EchoOn", "EvenParity", "Stop2"};
        QTest::newRow("9600,o,8,1") << " 1" << "9600,o,8,1" << " 0" << " 0"
                                    << QStringList{"Baud96", "ComPort1", "Data8", "EchoOff", "NoFlow", "OddParity", "Stop1"};
        QTest::newRow("port 0 selects nothing") << " 0" << "300,N,8,1" << " 2" << "1"
                                                << QStringList{"Baud3", "Data8", "EchoOff", "NoParity", "RTSFlow", "Stop1"};
        QTest::newRow("values outside the sets") << " 9" << "19200,M,5,1.5" << " 4" << "0"
                                                 << QStringList{"EchoOff", "Stop1"};
    }
    void loadSelectsTheStoredSettings() {
        QFETCH(QString, port);
        QFETCH(QString, settings);
        QFETCH(QString, handshake);
        QFETCH(QString, rts);
        QFETCH(QStringList, checked);
        Fixture f;
        f.store("ComPort", port);
        f.store("Settings", settings);
        f.store("Handshake", handshake);
        f.store("RTS", rts);
        FrmConfigScrn dlg(f.t.ctx, f.device);
        QCOMPARE(checkedNames(dlg), checked);
        QCOMPARE(f.t.v.ComSettings, settings);
    }

    void loadingSetsTheWorkingValues() {
        Fixture f;
        f.store("Settings", "1200,E,7,2");
        FrmConfigScrn dlg(f.t.ctx, f.device);
        QCOMPARE(f.t.v.CfgBaud, QStringLiteral("1200"));
        QCOMPARE(f.t.v.CfgParitaet, QStringLiteral("E"));
        QCOMPARE(f.t.v.CfgDatenBits, QStringLiteral("7"));
        QCOMPARE(f.t.v.CfgStopBits, QStringLiteral("2"));
    }

    void clicksSetTheValuesAndCancelKeepsThem() {
        Fixture f;
        f.store("ComPort", " 1");
        FrmConfigScrn dlg(f.t.ctx, f.device);
        dlg.show();
        clickOption(dlg.ComPort[3]);
        clickOption(dlg.Baud48);
        clickOption(dlg.OddParity);
        clickOption(dlg.Data7);
        clickOption(dlg.Stop2);
        clickOption(dlg.XonFlow);
        clickOption(dlg.EchoOn);
        QCOMPARE(f.t.v.ComPortNr, 3);
        QCOMPARE(f.t.v.ComHandshake, 1);
        QCOMPARE(f.t.v.ComRTS, true);
        QCOMPARE(f.t.v.ComSettings, QStringLiteral("1200,N,8,1"));  // only when applied
        QTest::mouseClick(dlg.CancelButton, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(f.t.v.ComPortNr, 3);
        QCOMPARE(f.t.v.CfgBaud, QStringLiteral("4800"));
        QCOMPARE(f.t.v.CfgParitaet, QStringLiteral("O"));
        QVERIFY(f.t.settings.values.size() == 1);  // only the fixture's own entry
        QVERIFY(!f.t.port.isOpen());
    }

    void okAppliesStoresAndShowsTheSettings() {
        Fixture f;
        f.store("ComPort", " 2");
        QLabel comData;
        FrmConfigScrn dlg(f.t.ctx, f.device, &comData);
        clickOption(dlg.Baud96);
        clickOption(dlg.EvenParity);
        clickOption(dlg.RTSFlow);
        QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(f.t.v.ComSettings, QStringLiteral("9600,E,8,1"));
        QCOMPARE(f.t.port.settings(), QStringLiteral("9600,E,8,1"));
        QCOMPARE(f.t.port.handshake(), 2);
        QVERIFY(f.t.port.isOpen());
        QCOMPARE(f.stored("ComPort"), QStringLiteral(" 2"));
        QCOMPARE(f.stored("Settings"), QStringLiteral("9600,E,8,1"));
        QCOMPARE(f.stored("Handshake"), QStringLiteral(" 2"));
        QCOMPARE(f.stored("RTS"), QStringLiteral(" 0"));
        QCOMPARE(comData.text(), QStringLiteral("9600,E,8,1"));
    }

    void okAfterAFailureStaysOpenAndStoresNothing() {
        Fixture f;
        f.store("ComPort", " 2");
        f.t.port.deniedPorts << 2;
        QLabel comData(QStringLiteral("vorher"));
        FrmConfigScrn dlg(f.t.ctx, f.device, &comData);
        dlg.show();
        clickOption(dlg.Baud96);
        QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        QCOMPARE(f.t.dialogs.boxes.size(), 1);
        QVERIFY(f.t.dialogs.boxes[0].text.startsWith(QStringLiteral("Permission denied")));
        QVERIFY(f.t.dialogs.boxes[0].text.contains(QStringLiteral("'dialout'")));
        QCOMPARE(f.stored("Settings"), QStringLiteral("<none>"));
        QCOMPARE(comData.text(), QStringLiteral("vorher"));
        // Another port chosen: OK goes through.
        clickOption(dlg.ComPort[4]);
        QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(f.stored("ComPort"), QStringLiteral(" 4"));
    }
};

QTEST_MAIN(TstFrmConfigScrn)
#include "tst_frmconfigscrn.moc"
