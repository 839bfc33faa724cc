// The device-type dialog's sigrok type: the drivers offered, what is stored and read back,
// what is refused, and that choosing a family type leaves the family's settings as they were.
#include "device/core/PortSettings.h"
#include "device/core/SigrokType.h"
#include "device/forms/FrmGerTyp.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>
#include <QtTest>

namespace {
const QString QX9 = QStringLiteral("QX9100/9200");

struct Fixture {
    TestContext t;
    CallLog log;
    FakeHauptfenster window{t.v, log};
    FakeReceiver receive{t.v, t.port, log};
    FakePortSetup device{log};
    int asked = 0;   // how often the dialog asked for the drivers
    QString stored(const QString& section, const QString& key) const {
        return t.settings.values.value(section + QLatin1Char('|') + key, QStringLiteral("<none>"));
    }
    void store(const QString& section, const QString& key, const QString& value) {
        t.settings.values[section + QLatin1Char('|') + key] = value;
    }
    void drivers(FrmGerTyp& dlg) {
        dlg.driverSource = [this](QStringList& l, QString&) {
            ++asked;
            l = {QStringLiteral("agilent-dmm"), QStringLiteral("center-309"), QStringLiteral("demo"),
                 QStringLiteral("voltcraft-vc840-ser")};
            return true;
        };
    }
};

void choose(FrmGerTyp& dlg, const QString& driver, const QString& conn, const QString& serialcomm,
            const QString& one, const QString& two) {
    QTest::mouseClick(dlg.optSigrok, Qt::LeftButton, {}, QPoint(8, dlg.optSigrok->height() / 2));
    dlg.cboSigrokDriver->setCurrentIndex(dlg.cboSigrokDriver->findText(driver));
    dlg.txtSigrokConn->setText(conn);
    dlg.txtSigrokSerialcomm->setText(serialcomm);
    dlg.cboSigrokChannel[0]->setCurrentText(one);
    dlg.cboSigrokChannel[1]->setCurrentText(two);
}
}  // namespace

class TstFrmGerTypSigrok : public QObject {
    Q_OBJECT
private slots:
    // The English interface: every text the dialog shows with the sigrok type chosen is
    // the catalogue's English, also what it says when no instrument answers the channel ask.
    void englishInterface() {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral("tkv_en"), QStringLiteral(":/translations")));
        QCoreApplication::installTranslator(&english);
        Fixture f;
        f.t.v.GerTyp = QX9;
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        f.drivers(dlg);
        dlg.show();
        choose(dlg, QStringLiteral("center-309"), QString(), QString(), QString(), QString());
        QStringList texts{dlg.windowTitle(), dlg.fraSigrok->title(), dlg.txtComDaten->text(),
                          dlg.txtSigrokSerialcomm->placeholderText(),
                          dlg.cboSigrokChannel[0]->lineEdit()->placeholderText(), dlg.cboSigrokChannel[1]->itemText(0),
                          dlg.cboCom[0]->itemText(0)};
        for (const QLabel* l : dlg.findChildren<QLabel*>())
            if (l != dlg.txtComDaten && !l->text().isEmpty()) texts << l->text();
        for (const QAbstractButton* b : dlg.findChildren<QAbstractButton*>()) texts << b->text();
        QTest::mouseClick(dlg.cmdSigrokChannels, Qt::LeftButton);   // no port given
        texts << dlg.lblSigrokChannels->text();
        QCoreApplication::removeTranslator(&english);
        const QStringList expected{
            "Instrument", "sigrok instrument", "the driver's default", "the driver's default (e.g. 9600/8n1)",
            "the instrument's first channel", "none", "none",
            "Choose the instrument type :", "on", "on", "current port settings :", "Driver :", "Port (conn) :",
            "Parameters (serialcomm) :", "Channel 1 :", "Channel 2 :",
            "QX 9100 / QX 9200", "QX 8100 / QX 8200", "Other", "Configure port", "Reset port", "OK", "Cancel",
            "sigrok instrument", "Ask for channels",
            "Enter the driver and the port first, then ask for the channels"};
        for (const QString& e : expected) QVERIFY2(texts.removeOne(e), qPrintable(e + " | " + texts.join(" | ")));
        QCOMPARE(texts, QStringList());
    }

    void familyTypeLeavesTheSigrokFieldsHiddenAndUnasked() {
        Fixture f;
        f.t.v.GerTyp = QX9;
        f.store(QX9, QStringLiteral("ComPort"), QStringLiteral(" 2"));
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        f.drivers(dlg);
        dlg.show();
        QVERIFY(dlg.Option1[0]->isChecked());
        QVERIFY(!dlg.optSigrok->isChecked());
        QVERIFY(!dlg.fraSigrok->isVisible());
        QCOMPARE(f.asked, 0);   // the sigrok module is not needed for the family's types
        QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(f.stored(QStringLiteral("Allgemein"), QStringLiteral("Aktiv")), QX9);
        QCOMPARE(f.stored(QX9, QStringLiteral("ComPort")), QStringLiteral(" 2"));
        QCOMPARE(f.stored(QStringLiteral("sigrok"), QStringLiteral("Sigrok")), QStringLiteral("<none>"));
        QCOMPARE(f.asked, 0);
    }

    void sigrokTypeIsStoredAndReadBack() {
        Fixture f;
        f.t.v.GerTyp = QX9;
        f.store(QX9, QStringLiteral("ComPort"), QStringLiteral(" 2"));
        {
            FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
            f.drivers(dlg);
            dlg.show();
            choose(dlg, QStringLiteral("center-309"), QStringLiteral("/dev/ttyUSB1"), QStringLiteral("9600/8n1"),
                   QStringLiteral("T1"), QStringLiteral("T3"));
            QCOMPARE(f.asked, 1);
            // Only the installed drivers with a temperature: no multimeter without one, no demo.
            QStringList offered;
            for (int i = 0; i < dlg.cboSigrokDriver->count(); ++i) offered << dlg.cboSigrokDriver->itemText(i);
            QCOMPARE(offered, QStringList({"center-309", "voltcraft-vc840-ser"}));
            QVERIFY(dlg.fraSigrok->isVisible());
            QVERIFY(!dlg.cboCom[0]->isEnabled());
            QVERIFY(!dlg.cmdComConfig->isEnabled());
            QCOMPARE(f.t.port.portNumber(), 0);   // the program's own port stays closed
            QVERIFY(!f.t.port.isOpen());
            QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        QCOMPARE(f.t.dialogs.texts(), QStringList());
        QCOMPARE(f.stored(QStringLiteral("Allgemein"), QStringLiteral("Aktiv")), QStringLiteral("sigrok"));
        QCOMPARE(f.stored(QStringLiteral("sigrok"), QStringLiteral("Sigrok")),
                 QStringLiteral("center-309:conn=/dev/ttyUSB1:serialcomm=9600/8n1"));
        QCOMPARE(f.stored(QStringLiteral("sigrok"), QStringLiteral("Kanaele")), QStringLiteral("T1,T3"));
        QCOMPARE(f.t.v.GerTypTitel, QStringLiteral("sigrok: center-309"));
        QCOMPARE(f.window.caption, QStringLiteral("sigrok: center-309"));
        // The family's settings are as they were.
        QCOMPARE(f.stored(QX9, QStringLiteral("ComPort")), QStringLiteral(" 2"));

        // Read back: the next dialog opens on the sigrok type with its fields.
        PortSettings::ReadPortSettings(f.t.ctx, f.device);
        QCOMPARE(f.t.v.ComPortNr, 0);
        FrmGerTyp again(f.t.ctx, f.window, f.receive, f.device);
        QVERIFY(again.optSigrok->isChecked());
        QCOMPARE(again.cboSigrokDriver->currentText(), QStringLiteral("center-309"));
        QCOMPARE(again.txtSigrokConn->text(), QStringLiteral("/dev/ttyUSB1"));
        QCOMPARE(again.txtSigrokSerialcomm->text(), QStringLiteral("9600/8n1"));
        QCOMPARE(again.cboSigrokChannel[0]->currentText(), QStringLiteral("T1"));
        QCOMPARE(again.cboSigrokChannel[1]->currentText(), QStringLiteral("T3"));
        QCOMPARE(again.txtComDaten->text(), QStringLiteral("9600/8n1"));
        const SigrokType t = SigrokSettings::read(f.t.settings);
        QCOMPARE(t.driver, QStringLiteral("center-309"));
        QCOMPARE(t.channels, QStringList({"T1", "T3"}));

        // Back to a family type: its port and settings come back, the sigrok fields go.
        again.show();
        QTest::mouseClick(again.Option1[0], Qt::LeftButton, {}, QPoint(8, again.Option1[0]->height() / 2));
        QVERIFY(!again.fraSigrok->isVisible());
        QCOMPARE(f.t.v.GerTyp, QX9);
        QCOMPARE(f.t.v.ComPortNr, 2);
        QCOMPARE(again.txtComDaten->text(), QStringLiteral("1200,N,8,1"));
        QTest::mouseClick(again.OKButton, Qt::LeftButton);
        QCOMPARE(f.stored(QStringLiteral("Allgemein"), QStringLiteral("Aktiv")), QX9);
        // The sigrok type stays stored for the next time it is chosen.
        QCOMPARE(f.stored(QStringLiteral("sigrok"), QStringLiteral("Kanaele")), QStringLiteral("T1,T3"));
    }

    void oneChannelAndTheDriversSerialParameters() {
        Fixture f;
        f.t.v.GerTyp = QX9;
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        f.drivers(dlg);
        choose(dlg, QStringLiteral("voltcraft-vc840-ser"), QStringLiteral("/dev/ttyS0"), QString(), QStringLiteral("P1"),
               QStringLiteral("keiner"));
        QCOMPARE(dlg.txtComDaten->text(), QStringLiteral("Vorgabe des Treibers"));
        QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(f.stored(QStringLiteral("sigrok"), QStringLiteral("Sigrok")),
                 QStringLiteral("voltcraft-vc840-ser:conn=/dev/ttyS0"));
        QCOMPARE(f.stored(QStringLiteral("sigrok"), QStringLiteral("Kanaele")), QStringLiteral("P1"));
    }

    void whatIsRefusedKeepsTheDialogOpenAndStoresNothing_data() {
        QTest::addColumn<QString>("conn");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("two");
        QTest::addColumn<QString>("message");
        QTest::newRow("no port") << "" << "T1" << "" << "Bitte die Schnittstelle des Messgeräts angeben (z. B. /dev/ttyUSB0)";
        QTest::newRow("colon in port") << "/dev/a:b" << "T1" << "" << "\"/dev/a:b\" darf keinen Doppelpunkt enthalten";
        QTest::newRow("same channel twice") << "/dev/ttyUSB0" << "T2" << "T2"
                                            << "Kanal 1 und Kanal 2 sind derselbe Kanal T2";
        QTest::newRow("Kanal 2 alone") << "/dev/ttyUSB0" << "" << "T2" << "Kanal 2 braucht einen Kanal 1";
    }
    void whatIsRefusedKeepsTheDialogOpenAndStoresNothing() {
        QFETCH(QString, conn);
        QFETCH(QString, one);
        QFETCH(QString, two);
        QFETCH(QString, message);
        Fixture f;
        f.t.v.GerTyp = QX9;
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        f.drivers(dlg);
        dlg.show();
        choose(dlg, QStringLiteral("center-309"), conn, QString(), one, two);
        const auto before = f.t.settings.values;
        QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        QCOMPARE(f.t.dialogs.texts(), QStringList(message));
        QCOMPARE(f.t.settings.values, before);
    }

    void cancelReturnsToTheStoredType() {
        Fixture f;
        f.t.v.GerTyp = QX9;
        f.store(QStringLiteral("Allgemein"), QStringLiteral("Aktiv"), QX9);
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        f.drivers(dlg);
        choose(dlg, QStringLiteral("center-309"), QStringLiteral("/dev/ttyUSB0"), QString(), QStringLiteral("T1"), QString());
        QCOMPARE(f.t.v.GerTyp, QStringLiteral("sigrok"));
        const auto before = f.t.settings.values;
        QTest::mouseClick(dlg.CancelButton, Qt::LeftButton);
        QCOMPARE(f.t.v.GerTyp, QX9);
        QCOMPARE(f.t.settings.values, before);
    }
};

QTEST_MAIN(TstFrmGerTypSigrok)
#include "tst_frmgertyp_sigrok.moc"
