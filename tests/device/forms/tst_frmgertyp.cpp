#include "device/forms/FrmConfigScrn.h"
#include "device/forms/FrmGerTyp.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"
#include "ModalHelper.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
// Clicks an option button on its indicator, as a user does.
void clickOption(QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

const QString QX9 = QStringLiteral("QX9100/9200");
const QString QX8 = QStringLiteral("QX8100/8200");
const QString Else = QStringLiteral("sonstiges Messgerät");

struct Fixture {
    TestContext t;
    CallLog log;
    FakeHauptfenster window{t.v, log};
    FakeReceiver receive{t.v, t.port, log};
    FakePortSetup device{log};
    QString& caption = window.caption;
    int clears() const { return log.count(QStringLiteral("ClearReceive")); }
    void store(const QString& section, const QString& key, const QString& value) {
        t.settings.values[section + QLatin1Char('|') + key] = value;
    }
    QString stored(const QString& section, const QString& key) const {
        return t.settings.values.value(section + QLatin1Char('|') + key, QStringLiteral("<none>"));
    }
};
}  // namespace

class TstFrmGerTyp : public QObject {
    Q_OBJECT
private slots:
    void controlsAndCaptions() {
        Fixture f;
        f.t.v.GerTyp = QX9;
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Messgerät"));
        QCOMPARE(dlg.lblGerTyp->text(), QStringLiteral("Messgerätetyp wählen :"));
        QCOMPARE(dlg.Option1[0]->text(), QStringLiteral("QX 9100 / QX 9200"));
        QCOMPARE(dlg.Option1[1]->text(), QStringLiteral("QX 8100 / QX 8200"));
        QCOMPARE(dlg.Option1[2]->text(), QStringLiteral("Sonstige"));
        QCOMPARE(dlg.lblAn[0]->text(), QStringLiteral("an"));
        QCOMPARE(dlg.cboCom[0]->count(), 9);
        QCOMPARE(dlg.cboCom[0]->itemText(0), QStringLiteral("keine"));
        QCOMPARE(dlg.cboCom[1]->itemText(0), QStringLiteral("kein"));
        QCOMPARE(dlg.cboCom[0]->itemText(1), QStringLiteral("Com 1 (/dev/fake1)"));
        QCOMPARE(dlg.cboCom[1]->itemText(8), QStringLiteral("Com 8 (/dev/fake8)"));
        QCOMPARE(dlg.lblComDaten->text(), QStringLiteral("derzeitige Schnittstellen-Einstellungen :"));
        QCOMPARE(dlg.cmdComConfig->text(), QStringLiteral("Schnittstelle konfigurieren"));
        QCOMPARE(dlg.cmdComReset->text(), QStringLiteral("Schnittstelle zurücksetzen"));
        QCOMPARE(dlg.OKButton->text(), QStringLiteral("OK"));
        QCOMPARE(dlg.CancelButton->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(dlg.findChild<QComboBox*>(QStringLiteral("cboCom1")), dlg.cboCom[1]);
    }

    void typeZeroWithoutPort() {
        Fixture f;
        f.t.v.GerTyp = QX9;
        f.t.v.ComSettings = QStringLiteral("9600,N,8,1");
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        QVERIFY(dlg.Option1[0]->isChecked());
        QCOMPARE(dlg.cboCom[0]->currentIndex(), 0);
        QCOMPARE(f.t.v.ComPortNr, 0);
        QCOMPARE(f.t.port.portNumber(), 0);
        QVERIFY(!f.t.port.isOpen());
        QCOMPARE(f.t.port.inputLength(), 0);
        QCOMPARE(dlg.txtComDaten->text(), QStringLiteral("1200,N,8,1"));
        QCOMPARE(f.t.v.ComRTS, true);
        QCOMPARE(f.t.v.GerTypTitel, QX9);
        QVERIFY(!dlg.cmdComConfig->isEnabled());
        QVERIFY(dlg.cboCom[0]->isEnabled());
        QVERIFY(!dlg.cboCom[1]->isEnabled());
        QCOMPARE(f.caption, QX9);
        QVERIFY(f.t.dialogs.boxes.isEmpty());
    }

    void selectingATypeAppliesItsSettings() {
        Fixture f;
        f.t.v.GerTyp = QX9;
        f.store(QX8, QStringLiteral("ComPort"), QStringLiteral(" 3"));
        f.store(Else, QStringLiteral("ComPort"), QStringLiteral(" 6"));
        f.store(Else, QStringLiteral("Settings"), QStringLiteral("4800,O,7,2"));
        f.store(Else, QStringLiteral("Handshake"), QStringLiteral(" 1"));
        f.store(Else, QStringLiteral("RTS"), QStringLiteral("-1"));
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        QCOMPARE(dlg.cboCom[1]->currentIndex(), 3);

        clickOption(dlg.Option1[1]);
        QCOMPARE(f.t.v.GerTyp, QX8);
        QCOMPARE(f.t.v.ComPortNr, 3);
        QVERIFY(f.t.port.isOpen());
        QCOMPARE(f.t.port.portNumber(), 3);
        QCOMPARE(f.t.port.inputLength(), 1);
        QCOMPARE(f.t.port.settings(), QStringLiteral("1200,N,8,1"));
        QCOMPARE(f.t.port.rts(), false);
        QVERIFY(!dlg.cboCom[0]->isEnabled());
        QVERIFY(dlg.cboCom[1]->isEnabled());
        QCOMPARE(f.caption, QX8);

        clickOption(dlg.Option1[2]);
        QCOMPARE(f.t.v.GerTyp, Else);
        QCOMPARE(f.t.v.ComPortNr, 6);
        QCOMPARE(f.t.port.portNumber(), 6);
        QCOMPARE(f.t.port.settings(), QStringLiteral("4800,O,7,2"));
        QCOMPARE(f.t.port.handshake(), 1);
        QCOMPARE(f.t.port.rts(), true);
        QCOMPARE(dlg.txtComDaten->text(), QStringLiteral("4800,O,7,2"));
        QVERIFY(dlg.cmdComConfig->isEnabled());
        QVERIFY(!dlg.cboCom[0]->isEnabled() && !dlg.cboCom[1]->isEnabled());
    }

    void captionKeepsTheSeriesName() {
        Fixture f;
        f.t.v.GerTyp = QX9;
        f.t.v.DatName = QStringLiteral("/home/u/reihe.DAT");
        f.caption = QStringLiteral("QX9100/9200 [/home/u/reihe.DAT]");
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        clickOption(dlg.Option1[1]);
        QCOMPARE(f.caption, QStringLiteral("QX8100/8200 [/home/u/reihe.DAT]"));
        f.caption = QStringLiteral("kurz");
        clickOption(dlg.Option1[0]);
        QCOMPARE(f.caption, QX9);
    }

    void aPortThatFailsSendsTheComboBack() {
        Fixture f;
        f.t.v.GerTyp = QX9;
        f.t.port.missingPorts << 4;
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        dlg.cboCom[0]->setCurrentIndex(2);
        QCOMPARE(f.t.v.ComPortNr, 2);
        QVERIFY(f.t.port.isOpen());
        dlg.cboCom[0]->setCurrentIndex(4);
        QCOMPARE(f.t.dialogs.texts(), QStringList("No such file or directory"));
        QCOMPARE(f.t.dialogs.boxes[0].icon, MsgIcon::Exclamation);
        QCOMPARE(dlg.cboCom[0]->currentIndex(), 0);
        QCOMPARE(f.t.v.ComPortNr, 0);
        QCOMPARE(f.t.port.portNumber(), 0);
        QVERIFY(!f.t.port.isOpen());
    }

    void aFailingTypeSelectionEndsBeforeCaptionAndSettings() {
        Fixture f;
        f.t.v.GerTyp = QX9;
        f.store(Else, QStringLiteral("ComPort"), QStringLiteral(" 7"));
        f.store(Else, QStringLiteral("Settings"), QStringLiteral("4800,N,8,1"));
        f.t.port.deniedPorts << 7;
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        f.caption = QStringLiteral("vorher");
        clickOption(dlg.Option1[2]);
        QCOMPARE(f.t.dialogs.boxes.size(), 1);
        QVERIFY(f.t.dialogs.boxes[0].text.contains(QStringLiteral("dialout")));
        QCOMPARE(f.t.port.portNumber(), 0);
        QCOMPARE(f.caption, QStringLiteral("vorher"));
        QCOMPARE(dlg.txtComDaten->text(), QStringLiteral("1200,N,8,1"));
    }

    void okStoresTheTypeAndItsSettings() {
        Fixture f;
        f.t.v.GerTyp = QX9;
        f.store(QX9, QStringLiteral("ComPort"), QStringLiteral(" 2"));
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        QCOMPARE(dlg.cboCom[0]->currentIndex(), 2);
        QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(f.stored(QX9, QStringLiteral("ComPort")), QStringLiteral(" 2"));
        QCOMPARE(f.stored(QX9, QStringLiteral("Settings")), QStringLiteral("1200,N,8,1"));
        QCOMPARE(f.stored(QX9, QStringLiteral("Handshake")), QStringLiteral(" 0"));
        QCOMPARE(f.stored(QX9, QStringLiteral("RTS")), QStringLiteral("-1"));
        QCOMPARE(f.stored(QStringLiteral("Allgemein"), QStringLiteral("Aktiv")), QX9);
        QVERIFY(f.t.port.isOpen());
    }

    void okAfterAFailureKeepsTheDialogOpenAndStoresNothing() {
        Fixture f;
        f.t.v.GerTyp = QX8;
        f.store(QX8, QStringLiteral("ComPort"), QStringLiteral(" 3"));
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        dlg.show();
        const auto before = f.t.settings.values;
        f.t.port.busyPorts << 3;  // the port got taken meanwhile
        QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(f.t.dialogs.texts(), QStringList("Device or resource busy"));
        QCOMPARE(f.t.settings.values, before);
        QCOMPARE(f.t.port.portNumber(), 0);
    }

    void cancelAtFirstStartRestoresSection0Defaults() {
        Fixture f;
        f.t.v.GerTyp = QStringLiteral("kein");
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        QVERIFY(dlg.Option1[2]->isChecked());
        clickOption(dlg.Option1[0]);
        QCOMPARE(f.caption, QX9);
        QTest::mouseClick(dlg.CancelButton, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(f.t.v.GerTyp, QStringLiteral("0"));
        QCOMPARE(f.t.v.ComPortNr, 1);
        QCOMPARE(f.t.v.ComSettings, QStringLiteral("1200,N,8,1"));
        QCOMPARE(f.t.v.ComHandshake, 0);
        QCOMPARE(f.t.v.ComRTS, false);
        QVERIFY(f.t.port.isOpen());
        QCOMPARE(f.t.port.portNumber(), 1);
        QCOMPARE(f.t.port.rts(), false);
        // Caption and title keep what the last selection set; nothing is stored.
        QCOMPARE(f.caption, QX9);
        QCOMPARE(f.t.v.GerTypTitel, QX9);
        QVERIFY(f.t.settings.values.isEmpty());
    }

    void escapeIsCancel() {
        Fixture f;
        f.t.v.GerTyp = QX9;
        f.store(QStringLiteral("Allgemein"), QStringLiteral("Aktiv"), QX8);
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        dlg.show();
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(f.t.v.GerTyp, QX8);
    }

    void resetClearsTheReceiveBuffers() {
        Fixture f;
        f.t.v.GerTyp = QX9;
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        QTest::mouseClick(dlg.cmdComReset, Qt::LeftButton);
        QCOMPARE(f.clears(), 1);
    }

    // Once the serial-parameters dialog was confirmed with 9600 baud, its working values
    // make up the line settings whenever settings are applied, for type 0 as well.
    void dialogValuesOutliveTheParameterDialog() {
        Fixture f;
        f.t.v.GerTyp = Else;
        f.store(Else, QStringLiteral("ComPort"), QStringLiteral(" 2"));
        FrmGerTyp dlg(f.t.ctx, f.window, f.receive, f.device);
        bool sawConfig = false;
        whenModal([&](QWidget* w) {
            auto* cfg = qobject_cast<FrmConfigScrn*>(w);
            sawConfig = cfg != nullptr;
            if (!cfg) return;
            clickOption(cfg->Baud96);
            QTest::mouseClick(cfg->OKButton, Qt::LeftButton);
        });
        QTest::mouseClick(dlg.cmdComConfig, Qt::LeftButton);
        QVERIFY(sawConfig);
        QCOMPARE(dlg.txtComDaten->text(), QStringLiteral("9600,N,8,1"));
        QCOMPARE(f.stored(Else, QStringLiteral("Settings")), QStringLiteral("9600,N,8,1"));

        clickOption(dlg.Option1[0]);
        dlg.cboCom[0]->setCurrentIndex(1);
        QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(f.stored(QX9, QStringLiteral("Settings")).startsWith(QStringLiteral("9600")));
        QCOMPARE(f.stored(QX9, QStringLiteral("ComPort")), QStringLiteral(" 1"));
    }
};

QTEST_MAIN(TstFrmGerTyp)
#include "tst_frmgertyp.moc"
