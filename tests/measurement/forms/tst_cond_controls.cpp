// The condition pages of the real main window: mode and link combos, program boxes,
// and the condition and alarm operations as the run engine and receive path call them.
#include "base/forms/FrmMain.h"
#include "doubles/TestContext.h"
#include "measurement/core/ConditionCheck.h"
#include "measurement/forms/ConditionControls.h"
#include "measurement/forms/ParameterFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include <memory>

class TstCondControls : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> tc;
    std::unique_ptr<FrmMain> w;
    std::unique_ptr<ParameterFields> parameter;
    std::unique_ptr<ConditionControls> controls;
    std::unique_ptr<ConditionCheck> conditions;        // the conditions as the run engine and receive path call them

    // The items the program start fills in.
    void fillCombos() {
        for (QComboBox* c : w->cboStartTrigger)
            if (c->count() == 0)
                c->addItems({QStringLiteral("ohne Schwelle"), QStringLiteral("unterschreiten der Schwelle"),
                              QStringLiteral("überschreiten der Schwelle")});
        for (QComboBox* c : w->cboVerkn)
            if (c->count() == 0) c->addItems({QStringLiteral("Kanal 1 und Kanal 2"), QStringLiteral("Kanal 1 oder Kanal 2")});
    }

private slots:
    void init() {
        tc = std::make_unique<TestContext>();
        w = std::make_unique<FrmMain>();
        parameter = std::make_unique<ParameterFields>(tc->ctx, *w);
        controls = std::make_unique<ConditionControls>(tc->ctx, *w);
        conditions = std::make_unique<ConditionCheck>(tc->v, tc->msg, tc->shell, *controls);
    }
    void cleanup() {
        conditions.reset();
        controls.reset();
        parameter.reset();
        w.reset();
        tc.reset();
    }

    void fillingTheCombosChoosesNothing() {
        tc->v.TriggerModus[2] = 2;
        tc->v.Verknuepfung[1] = 1;
        fillCombos();
        for (QLineEdit* t : w->txtTriggerschwelle) QCOMPARE(t->text(), QStringLiteral("10"));
        QCOMPARE(tc->v.TriggerModus[2], 2);
        QCOMPARE(tc->v.Verknuepfung[1], 1);
    }

    void modeCombos() {
        fillCombos();
        for (int e = 0; e < 6; ++e) {
            tc->v.Schwelle[e] = 42;
            w->cboStartTrigger[e]->setCurrentIndex(1);
            QCOMPARE(tc->v.TriggerModus[e], 1);
            QCOMPARE(w->txtTriggerschwelle[e]->text(), QStringLiteral("0"));
            w->cboStartTrigger[e]->setCurrentIndex(0);
            QCOMPARE(tc->v.TriggerModus[e], 0);
            QCOMPARE(w->txtTriggerschwelle[e]->text(), QStringLiteral("-"));
            w->cboStartTrigger[e]->setCurrentIndex(2);
            QCOMPARE(tc->v.TriggerModus[e], 2);
            QCOMPARE(w->txtTriggerschwelle[e]->text(), QStringLiteral("0"));
            QCOMPARE(tc->v.Schwelle[e], 42.0);   // only the field check stores the threshold
            for (int other = 0; other < 6; ++other)
                if (other != e) QCOMPARE(tc->v.TriggerModus[other], 0);
            tc->v.TriggerModus[e] = 0;
        }
        // A command choosing the first item after no selection runs the rule as well.
        w->cboStartTrigger[5]->setCurrentIndex(-1);
        w->txtTriggerschwelle[5]->setText("10");
        w->cboStartTrigger[5]->setCurrentIndex(0);
        QCOMPARE(w->txtTriggerschwelle[5]->text(), QStringLiteral("-"));
    }

    void linkCombos() {
        fillCombos();
        for (int k = 0; k < 3; ++k) {
            w->cboVerkn[k]->setCurrentIndex(1);
            QCOMPARE(tc->v.Verknuepfung[k], 1);
            w->cboVerkn[k]->setCurrentIndex(0);
            QCOMPARE(tc->v.Verknuepfung[k], 0);
        }
    }

    void programBoxesEnableTheirLine() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QList<QPair<QCheckBox*, QLineEdit*>> pairs = {
            {w->chkLaunchPrgStart, w->txtLaunchPrgStart}, {w->chkLaunchPrgStop, w->txtLaunchPrgStop},
            {w->chkLaunchPrgWatch, w->txtLaunchPrgWatch}};
        const int pages[] = {2, 3, 5};
        for (int i = 0; i < 3; ++i) {
            auto [chk, txt] = pairs[i];
            w->SSTab1->setCurrentIndex(pages[i]);
            QVERIFY(!txt->isEnabled());
            QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(8, chk->height() / 2));
            QVERIFY(chk->isChecked());
            QVERIFY(txt->isEnabled());
            QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(8, chk->height() / 2));
            QVERIFY(!txt->isEnabled());
        }
    }

    // From the controls to the operations: a start condition typed in, then due values.
    void startConditionFromTheControls() {
        fillCombos();
        w->cboStartTrigger[0]->setCurrentIndex(2);   // Kanal 1 above the threshold
        w->cboStartTrigger[1]->setCurrentIndex(0);   // Kanal 2 without
        w->cboVerkn[0]->setCurrentIndex(0);          // AND
        w->txtTriggerschwelle[0]->setText("30");
        QTest::keyClick(w->txtTriggerschwelle[0], Qt::Key_Return);
        QCOMPARE(tc->v.Schwelle[0], 30.0);

        QVERIFY(!conditions->InitBedingungen());
        QVERIFY(!conditions->CheckStartBedingung({30, 0}));
        QVERIFY(conditions->CheckStartBedingung({30.5, 0}));
        QCOMPARE(tc->msg.status(), QStringLiteral(" Messung läuft"));

        w->cboVerkn[0]->setCurrentIndex(1);   // OR: met at the first due value
        conditions->InitBedingungen();
        QVERIFY(conditions->CheckStartBedingung({-20, 0}));
    }

    void stopAndMonitoringOperations() {
        fillCombos();
        w->cboStartTrigger[2]->setCurrentIndex(0);
        w->cboStartTrigger[3]->setCurrentIndex(0);
        conditions->InitBedingungen();
        QVERIFY(conditions->CheckStopBedingung({20, 20}));    // no thresholds: ends after the first measurement

        w->cboStartTrigger[4]->setCurrentIndex(2);
        w->cboStartTrigger[5]->setCurrentIndex(1);
        w->cboVerkn[2]->setCurrentIndex(1);
        w->txtTriggerschwelle[4]->setText("50");
        QTest::keyClick(w->txtTriggerschwelle[4], Qt::Key_Return);
        w->txtTriggerschwelle[5]->setText("-200");
        QTest::keyClick(w->txtTriggerschwelle[5], Qt::Key_Return);
        QVERIFY(conditions->CheckUeberwachung({51, 20}));
        QVERIFY(conditions->CheckUeberwachung({51, 20}));
        QVERIFY(!conditions->CheckUeberwachung({50, 20}));
    }

    void monitoringAlarmFromTheControls() {
        w->chkHupeWatch->setChecked(true);
        w->chkLaunchPrgWatch->setChecked(true);
        w->txtLaunchPrgWatch->setText("alarm.sh --kanal 1");

        tc->v.MessungLaeuft = false;
        conditions->AlarmUeberwachung();
        conditions->AlarmUeberwachung();
        QCOMPARE(tc->shell.beeps, 2);
        QVERIFY(tc->shell.started.isEmpty());

        tc->v.MessungLaeuft = true;
        tc->v.UeberwachungPrgGestartet = false;   // as at the start of a run
        conditions->AlarmUeberwachung();
        conditions->AlarmUeberwachung();
        QCOMPARE(tc->shell.beeps, 4);
        QCOMPARE(tc->shell.started, QStringList{"alarm.sh --kanal 1"});

        w->chkHupeWatch->setChecked(false);
        conditions->AlarmUeberwachung();
        QCOMPARE(tc->shell.beeps, 4);
    }

    void startAndStopAlarms() {
        w->chkHupeStart->setChecked(true);
        w->chkLaunchPrgStop->setChecked(true);
        w->txtLaunchPrgStop->setText("ende.sh");
        conditions->AlarmStart();
        QCOMPARE(tc->shell.beeps, 1);
        QVERIFY(tc->shell.started.isEmpty());
        conditions->AlarmStop();
        QCOMPARE(tc->shell.beeps, 1);
        QCOMPARE(tc->shell.started, QStringList{"ende.sh"});
    }

    void failedLaunchShowsStatusOnly() {
        tc->shell.startSucceeds = false;
        tc->v.MessungLaeuft = true;
        w->chkLaunchPrgStart->setChecked(true);
        w->txtLaunchPrgStart->setText("/gibt/es/nicht");
        conditions->AlarmStart();
        QCOMPARE(tc->msg.status(), QStringLiteral(" Programm konnte nicht gestartet werden: /gibt/es/nicht"));
        QVERIFY(tc->dialogs.boxes.isEmpty());
        QVERIFY(tc->v.MessungLaeuft);
    }
};

QTEST_MAIN(TstCondControls)
#include "tst_cond_controls.moc"
