// The parameter fields of the real main window: typed keys, Enter, key releases and
// focus changes, with the message boxes answered by the dialog double.
#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "base/forms/FrmMain.h"
#include "doubles/TestContext.h"
#include "measurement/forms/ConditionControls.h"
#include "measurement/forms/ParameterFields.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// Shows every message as a real modal box that closes itself, so that the focus and
// activation changes of a box take place as they do for the user.
class RealBoxDialogs : public ScriptedDialogs {
public:
    MsgResult messageBox(MsgIcon icon, const QString& title, const QString& text, MsgButtons buttons) override {
        ScriptedDialogs::messageBox(icon, title, text, buttons);
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
        QTimer::singleShot(60, &box, [&box] { box.accept(); });
        box.exec();
        return MsgResult::Ok;
    }
};

QString msg(int n) { return MeldungText(n, QString()); }

}  // namespace

class TstParamFields : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> tc;
    std::unique_ptr<RealBoxDialogs> realBoxes;
    std::unique_ptr<Messages> realMsg;
    std::unique_ptr<Context> realCtx;
    std::unique_ptr<FrmMain> w;
    std::unique_ptr<ParameterFields> fields;
    std::unique_ptr<ConditionControls> conditions;

    void open(bool realMessageBoxes = false) {
        tc = std::make_unique<TestContext>();
        w = std::make_unique<FrmMain>();
        Context* ctx = &tc->ctx;
        if (realMessageBoxes) {
            realBoxes = std::make_unique<RealBoxDialogs>();
            realMsg = std::make_unique<Messages>(*realBoxes, tc->v);
            realCtx.reset(new Context{tc->v, *realMsg, tc->port, tc->settings, *realBoxes, tc->shell, tc->clipboard, tc->clock});
            ctx = realCtx.get();
        }
        fields = std::make_unique<ParameterFields>(*ctx, *w);
        conditions = std::make_unique<ConditionControls>(*ctx, *w);
        w->show();
        reactivate();
    }
    // The test platform does not give the activation back to the window when a modal
    // box closes; a desktop does.
    void reactivate() {
        QApplication::setActiveWindow(w.get());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    QStringList boxes() const { return realBoxes ? realBoxes->texts() : tc->dialogs.texts(); }

    void showPageOf(QWidget* field) {
        for (int i = 0; i < 7; ++i)
            if (w->tabPage[i]->isAncestorOf(field)) w->SSTab1->setCurrentIndex(i);
    }
    // Gives a field the focus as a click would.
    bool focus(QLineEdit* field) {
        showPageOf(field);
        field->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        return field->hasFocus();
    }
    // Clears the field and types the text key by key.
    bool type(QLineEdit* field, const QString& text) {
        if (!focus(field)) return false;
        field->clear();
        QTest::keyClicks(field, text);
        return true;
    }
    // Moves the focus to another field and lets the check of the field left run.
    void moveTo(QLineEdit* next) {
        showPageOf(next);
        next->setFocus(Qt::MouseFocusReason);
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

private slots:
    void cleanup() {
        conditions.reset();
        fields.reset();
        w.reset();
        realCtx.reset();
        realMsg.reset();
        realBoxes.reset();
        tc.reset();
    }

    void intervalFocusLoss() {
        open();
        QVERIFY(type(w->txtIntervallZeit, "0.05"));
        QVERIFY(boxes().isEmpty());   // nothing before the field is left
        moveTo(w->txtAnzMesswerte);
        QCOMPARE(boxes(), QStringList{msg(7)});
        QCOMPARE(w->txtIntervallZeit->text(), QStringLiteral("1"));
        QCOMPARE(tc->v.IntervallZeit, 1.0);

        QVERIFY(type(w->txtIntervallZeit, "0.5"));
        moveTo(w->txtAnzMesswerte);
        QCOMPARE(tc->v.IntervallZeit, 0.5);
        QCOMPARE(boxes().size(), 1);
    }

    void intervalKeys() {
        open();
        QVERIFY(type(w->txtIntervallZeit, "3200"));
        QCOMPARE(w->txtIntervallZeit->text(), QStringLiteral("3200"));
        QTest::keyClick(w->txtIntervallZeit, Qt::Key_1);
        QCOMPARE(w->txtIntervallZeit->text(), QStringLiteral("32000"));   // 32001 corrected at the release

        QVERIFY(type(w->txtIntervallZeit, "2,5x-"));
        QCOMPARE(w->txtIntervallZeit->text(), QStringLiteral("25"));
        QTest::keyClick(w->txtIntervallZeit, Qt::Key_Backspace);
        QTest::keyClick(w->txtIntervallZeit, Qt::Key_Period);
        QTest::keyClick(w->txtIntervallZeit, Qt::Key_5);
        QCOMPARE(w->txtIntervallZeit->text(), QStringLiteral("2.5"));
    }

    void commaBecomesPoint() {
        open();
        QVERIFY(type(w->txtObereGrenze, "12,5"));
        QCOMPARE(w->txtObereGrenze->text(), QStringLiteral("12.5"));
        QVERIFY(type(w->txtUntereGrenze, "-3,5a"));
        QCOMPARE(w->txtUntereGrenze->text(), QStringLiteral("-3.5"));
        QVERIFY(type(w->txtTriggerschwelle[4], "1,25"));
        QCOMPARE(w->txtTriggerschwelle[4]->text(), QStringLiteral("1.25"));
        moveTo(w->txtTriggerschwelle[5]);
        QCOMPARE(tc->v.Schwelle[4], 1.25);
        // A selection is replaced by the period, as by any typed key.
        w->txtTriggerschwelle[5]->setText("12");
        w->txtTriggerschwelle[5]->selectAll();
        QTest::keyClick(w->txtTriggerschwelle[5], Qt::Key_Comma);
        QCOMPARE(w->txtTriggerschwelle[5]->text(), QStringLiteral("."));
    }

    void digitFieldsTakeDigitsOnly() {
        open();
        for (QLineEdit* f : {w->txtAnzMesswerte, w->txtTimeOut, w->txtTag, w->txtMonat, w->txtJahr, w->txtStd, w->txtMin}) {
            f->clear();
            QTest::keyClicks(f, "1-2.3,4a ");
            QCOMPARE(f->text(), QStringLiteral("1234"));
        }
    }

    void countField() {
        open();
        QVERIFY(type(w->txtAnzMesswerte, "1234"));
        QCOMPARE(tc->v.AnzMesswerte, 1234);
        QTest::keyClick(w->txtAnzMesswerte, Qt::Key_5);
        QCOMPARE(w->txtAnzMesswerte->text(), QStringLiteral("10000"));
        QCOMPARE(tc->v.AnzMesswerte, 10000);

        QVERIFY(type(w->txtAnzMesswerte, "0"));
        moveTo(w->txtTimeOut);
        QCOMPARE(w->txtAnzMesswerte->text(), QStringLiteral("1"));
        QCOMPARE(tc->v.AnzMesswerte, 1);
        QVERIFY(boxes().isEmpty());
    }

    void timeoutField() {
        open();
        QVERIFY(type(w->txtTimeOut, "70000"));
        QTest::keyClick(w->txtTimeOut, Qt::Key_Return);
        QCOMPARE(w->txtTimeOut->text(), QStringLiteral("65000"));
        QCOMPARE(tc->v.TimeOut, 65000);
        QVERIFY(w->txtTimeOut->hasFocus());

        QVERIFY(type(w->txtTimeOut, "0"));
        moveTo(w->txtIntervallZeit);
        QCOMPARE(w->txtTimeOut->text(), QStringLiteral("0"));
        QCOMPARE(tc->v.TimeOut, 0);
    }

    void limits() {
        open();
        w->txtObereGrenze->setText("100");
        QVERIFY(type(w->txtUntereGrenze, "150"));
        moveTo(w->txtObereGrenze);
        QCOMPARE(boxes(), QStringList{msg(3)});
        QCOMPARE(w->txtUntereGrenze->text(), QStringLiteral("99"));
        QCOMPARE(tc->v.UntereGrenze, 99.0);

        QVERIFY(type(w->txtObereGrenze, "1200"));
        QTest::keyClick(w->txtObereGrenze, Qt::Key_Enter);
        QCOMPARE(boxes().last(), msg(8));
        QCOMPARE(w->txtObereGrenze->text(), QStringLiteral("1150"));
        QCOMPARE(tc->v.ObereGrenze, 1150.0);
    }

    void thresholdDash() {
        open();
        QVERIFY(type(w->txtTriggerschwelle[2], "-"));
        moveTo(w->txtTriggerschwelle[3]);
        QCOMPARE(w->txtTriggerschwelle[2]->text(), QStringLiteral("0"));
        QCOMPARE(tc->v.Schwelle[2], 0.0);
        QVERIFY(type(w->txtTriggerschwelle[3], "-999"));
        QTest::keyClick(w->txtTriggerschwelle[3], Qt::Key_Return);
        QCOMPARE(w->txtTriggerschwelle[3]->text(), QStringLiteral("-200"));
        QCOMPARE(tc->v.Schwelle[3], -200.0);
        QVERIFY(boxes().isEmpty());
    }

    void enterMovesThroughDateAndTime() {
        open();
        w->txtTag->setText("31");
        w->txtMonat->setText("02");
        w->txtJahr->setText("2003");
        w->txtStd->setText("08");
        w->txtMin->setText("15");
        QVERIFY(focus(w->txtJahr));
        QTest::keyClick(w->txtJahr, Qt::Key_Return);
        QVERIFY(w->txtStd->hasFocus());
        QCOMPARE(DateValue::ToDateTime(tc->v.StartDatum).date(), QDate(2003, 3, 3));
        QTest::keyClick(w->txtStd, Qt::Key_Return);
        QVERIFY(w->txtMin->hasFocus());
        QTest::keyClick(w->txtMin, Qt::Key_Return);
        QVERIFY(w->txtTag->hasFocus());
        settle();
        QVERIFY(boxes().isEmpty());
        QCOMPARE(DateValue::ToDateTime(tc->v.StartDatumZeit), QDateTime(QDate(2003, 3, 3), QTime(8, 15)));

        // An invalid hour keeps the focus in its field with the text selected.
        QVERIFY(type(w->txtStd, "24"));
        QTest::keyClick(w->txtStd, Qt::Key_Return);
        settle();
        QCOMPARE(boxes(), QStringList{msg(16)});
        QVERIFY(w->txtStd->hasFocus());
        QCOMPARE(w->txtStd->selectedText(), QStringLiteral("24"));
    }

    void invalidDateOnFocusLoss() {
        open();
        w->txtTag->setText("15");
        w->txtMonat->setText("06");
        QVERIFY(type(w->txtJahr, "99"));
        moveTo(w->txtStd);
        QCOMPARE(boxes(), QStringList{msg(15)});
        QVERIFY(w->txtJahr->hasFocus());
        QCOMPARE(w->txtJahr->selectedText(), QStringLiteral("99"));
    }

    // Two faulty fields: leaving one for the other gives one message, and the focus
    // goes back to the field left, not on to a second message and back again.
    void noChainOfChecks() {
        open();
        w->txtStd->setText("24");
        QVERIFY(type(w->txtTag, "0"));
        moveTo(w->txtStd);
        settle();
        QCOMPARE(boxes(), QStringList{msg(15)});
        QVERIFY(w->txtTag->hasFocus());
        QCOMPARE(w->txtTag->selectedText(), QStringLiteral("0"));
    }

    void noChainOfChecksWithRealBoxes() {
        open(true);
        w->txtMin->setText("60");
        QVERIFY(type(w->txtTag, "0"));
        moveTo(w->txtMin);
        QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
        settle();
        QCOMPARE(boxes(), QStringList{msg(15)});
        QCOMPARE(w->focusWidget(), w->txtTag);
        reactivate();
        QTRY_VERIFY(w->txtTag->hasFocus());

        // Enter with a faulty day in the year field: one message, focus in the day field.
        w->txtTag->setText("5");
        w->txtMonat->setText("6");
        w->txtJahr->setText("2003");
        QVERIFY(focus(w->txtJahr));
        w->txtTag->setText("0");
        QTest::keyClick(w->txtJahr, Qt::Key_Return);
        QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
        settle();
        QCOMPARE(boxes(), (QStringList{msg(15), msg(15)}));
        QCOMPARE(w->focusWidget(), w->txtTag);
    }

    // Another window taking the activation is no loss of the focus: the field is
    // checked only when the focus leaves it within the window.
    void otherWindowIsNoFocusLoss() {
        open();
        QVERIFY(type(w->txtIntervallZeit, "0.01"));
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        settle();
        QVERIFY(boxes().isEmpty());
        QCOMPARE(w->txtIntervallZeit->text(), QStringLiteral("0.01"));
        reactivate();
        QVERIFY(w->txtIntervallZeit->hasFocus());
        moveTo(w->txtAnzMesswerte);
        QCOMPARE(boxes(), QStringList{msg(7)});
    }

    // Leaving a faulty date for another page brings its page back.
    void faultyFieldOnHiddenPage() {
        open();
        w->txtTag->setText("15");
        w->txtJahr->setText("2003");
        QVERIFY(type(w->txtMonat, "13"));
        w->SSTab1->setCurrentIndex(0);
        settle();
        QCOMPARE(boxes(), QStringList{msg(15)});
        QCOMPARE(w->SSTab1->currentIndex(), 1);
        QVERIFY(w->txtMonat->hasFocus());
    }

    void readingsTakeNoKeys() {
        open();
        for (QLineEdit* f : w->txtMessWert) {
            f->setReadOnly(false);   // the filter alone must hold
            f->setText("21.5");
            QTest::keyClicks(f, "7,a-");
            QTest::keyClick(f, Qt::Key_Backspace);
            QCOMPARE(f->text(), QStringLiteral("21.5"));
        }
    }

    void todayAndOperations() {
        open();
        Parameter& parameter = *fields;   // as the other subsystems call it
        fields->checks().now = [] { return DateValue::FromDateTime(QDateTime(QDate(2026, 3, 5), QTime(7, 4, 50))); };
        w->SSTab1->setCurrentIndex(1);
        QTest::mouseClick(w->cmdHeute, Qt::LeftButton);
        settle();
        QCOMPARE(w->txtTag->text(), QStringLiteral("05"));
        QCOMPARE(w->txtMonat->text(), QStringLiteral("03"));
        QCOMPARE(w->txtJahr->text(), QStringLiteral("2026"));
        QCOMPARE(w->txtStd->text(), QStringLiteral("07"));
        QCOMPARE(w->txtMin->text(), QStringLiteral("04"));
        QCOMPARE(DateValue::ToDateTime(tc->v.StartDatumZeit), QDateTime(QDate(2026, 3, 5), QTime(7, 4)));

        w->txtTag->clear();
        parameter.SetStartJetzt();
        QCOMPARE(w->txtTag->text(), QStringLiteral("05"));

        w->txtObereGrenze->setText("5000");
        w->txtUntereGrenze->setText("-12,5");
        w->txtIntervallZeit->setText("0.05");
        w->txtAnzMesswerte->setText("250");
        w->txtStd->setText("14");
        w->txtMin->setText("30");
        parameter.ReadParameter();
        QCOMPARE(tc->v.ObereGrenze, 5000.0);
        QCOMPARE(tc->v.UntereGrenze, -12.5);
        QCOMPARE(tc->v.IntervallZeit, 0.05);
        QCOMPARE(tc->v.AnzMesswerte, 250);
        QCOMPARE(tc->v.StartSekunde, 52200);
        QVERIFY(boxes().isEmpty());
    }
};

QTEST_MAIN(TstParamFields)
#include "tst_param_fields.moc"
