/*
 * Opens the device type dialog once through the main window's menu and once through a failing
 * settings read, then checks what the store, the window caption and the port show afterwards. The
 * dialog blocks its caller while it is open, so each test hands its clicks to whenModal before the
 * call that opens it. When that call returns, the dialog has already been answered and the checks
 * can follow directly.
 */
#include "app/forms/Program.h"
#include "device/forms/FrmGerTyp.h"
#include "doubles/TestContext.h"
#include "ModalHelper.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class TstDeviceInstall : public QObject {
    Q_OBJECT
private slots:
    void theMenuShowsTheDeviceTypeDialog() {
        TestContext t;
        Program p{t.ctx};
        FrmMain& w = p.w;
        w.setWindowTitle(QStringLiteral("QX9100/9200"));
        t.v.GerTyp = QStringLiteral("QX9100/9200");
        // Stored under the type chosen below, not the current one: port 2 at the end proves that
        // the new type's entries were read.
        t.settings.values[QStringLiteral("QX8100/8200|ComPort")] = QStringLiteral(" 2");

        QString title;
        whenModal([&](QWidget* m) {
            auto* dlg = qobject_cast<FrmGerTyp*>(m);
            if (!dlg) return;
            title = dlg->windowTitle();
            dlg->Option1[1]->click();
            dlg->OKButton->click();
        });
        w.mnuGerTypWahl->trigger();
        QCOMPARE(title, QStringLiteral("Messgerät"));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(t.settings.values.value(QStringLiteral("Allgemein|Aktiv")), QStringLiteral("QX8100/8200"));
        QCOMPARE(t.settings.values.value(QStringLiteral("QX8100/8200|RTS")), QStringLiteral(" 0"));
        QCOMPARE(w.windowTitle(), QStringLiteral("QX8100/8200"));  // the simple caption operations
        QVERIFY(t.port.isOpen());
        QCOMPARE(t.port.portNumber(), 2);
    }

    // An unreadable store asks for the dialog; while the dialog loads it fails again,
    // which shows its box but no second dialog.
    void anUnreadableStoreShowsTheDialogOnce() {
        TestContext t;
        Program p{t.ctx};
        // Set once Program is built, so reads during its construction still succeed.
        t.settings.failReads = true;
        t.v.GerTyp = QStringLiteral("sonstiges Messgerät");
        int dialogs = 0;
        whenModal([&](QWidget* m) {
            if (auto* dlg = qobject_cast<FrmGerTyp*>(m)) {
                ++dialogs;
                dlg->CancelButton->click();
            }
        });
        p.device.ReadPortSettings();
        QCOMPARE(dialogs, 1);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(t.dialogs.boxes.size() >= 2);
        for (const auto& box : t.dialogs.boxes) {
            QCOMPARE(box.text, QStringLiteral("Fehler bei Lesen Der RegDaten / Zugriff verweigert"));
            QCOMPARE(box.title, QStringLiteral("TKV32"));
        }
    }
};

QTEST_MAIN(TstDeviceInstall)
#include "tst_deviceinstall.moc"
