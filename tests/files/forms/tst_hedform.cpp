// The series files seen from the main window: a header written from the shared variables
// and the controls, read back into both; the failure and date rules; the statistics labels.
#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "base/forms/FrmMain.h"
#include "app/forms/Program.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"
#include "files/core/HedFile.h"
#include "files/forms/SeriesFilesForm.h"
#include "measurement/forms/StatisticsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

const QString kData = QStringLiteral(TKV_TEST_DATA "/..");

struct Window {
    TestContext tc;
    FrmMain w;
    QTemporaryDir dir;
    CallLog log;
    FakeParameter parameter{log};   // SetStartJetzt and the start checks
    FakeReceiver receive{tc.v, tc.port, log};
    StatisticsForm statistics{tc.v, w};
    SeriesFilesForm files{tc.ctx, w, parameter, receive, statistics};

    int startNow() const { return log.count(QStringLiteral("SetStartJetzt")); }
    int showUnit() const { return log.count(QStringLiteral("ShowUnit")); }

    Window() {
        // The combo items and handlers as the conditions page installs them: a user's
        // choice rewrites the threshold field to "-" or "0".
        for (int e = 0; e < 6; ++e) {
            QComboBox* cbo = w.cboStartTrigger[e];
            if (cbo->count() == 0)
                cbo->addItems({"ohne Schwelle", "unterschreiten der Schwelle", QString::fromUtf8("überschreiten der Schwelle")});
            QObject::connect(cbo, &QComboBox::currentIndexChanged, &w, [this, e](int i) {
                w.txtTriggerschwelle[e]->setText(i == 0 ? QStringLiteral("-") : QStringLiteral("0"));
                tc.v.TriggerModus[e] = i;
                tc.v.Schwelle[e] = 0;
            });
        }
        for (QComboBox* cbo : w.cboVerkn)
            if (cbo->count() == 0) cbo->addItems({"Kanal 1 und Kanal 2", "Kanal 1 oder Kanal 2"});
        tc.v.DateiOffen = true;
        tc.v.BasisName = dir.filePath("Ofen1.");
        tc.v.DatName = tc.v.BasisName + "DAT";
        // Without range rules the start checks take the fields as they are.
        parameter.dateInvalid = [this] {
            tc.v.StartDatum = DateValue::DateSerial(w.txtJahr->text().toInt(), w.txtMonat->text().toInt(), w.txtTag->text().toInt());
            tc.v.StartDatumZeit = tc.v.StartDatum + tc.v.StartZeit;
            return false;
        };
        parameter.timeInvalid = [this] {
            tc.v.StartZeit = DateValue::TimeSerial(w.txtStd->text().toInt(), w.txtMin->text().toInt(), 0);
            tc.v.StartDatumZeit = tc.v.StartDatum + tc.v.StartZeit;
            return false;
        };
    }

    QString hedPath() const { return tc.v.BasisName + "HED"; }

    void copy(const QString& fixture) {
        QFile::remove(hedPath());
        QVERIFY(QFile::copy(kData + "/" + fixture, hedPath()));
    }

    // The worked example of the file format in the shared variables and the controls.
    void example() {
        V& v = tc.v;
        v.ObereGrenze = 100;
        v.UntereGrenze = -50;
        v.IntervallZeit = 10;
        v.AnzMesswerte = 3;
        v.Schwelle = {10, 10, -200, -200, -200, -200, 0};
        v.TriggerModus = {0, 0, 1, 1, 1, 1, 0};
        v.Verknuepfung = {0, 0, 0, 0};
        v.Celsius = true;
        v.KanalModus = 1;
        v.StartDatumZeit = DateValue::DateSerial(2002, 3, 15) + DateValue::TimeSerial(8, 5, 0);
        w.txtBeschr->setPlainText("Ofen 1");
    }

    QStringList startFields() const {
        return {w.txtTag->text(), w.txtMonat->text(), w.txtJahr->text(), w.txtStd->text(), w.txtMin->text()};
    }
};

QByteArray content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TstHedForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void writesWorkedExampleFromVariablesAndControls() {
        Window f;
        f.example();
        QCOMPARE(f.files.WriteHedFile(), 0);
        HedData d = HedFile::fromV(f.tc.v);
        d.Description = "Ofen 1";
        QCOMPARE(content(f.hedPath()), HedFile::format(d));
        QCOMPARE(content(f.hedPath()).count('\n'), 37);
    }

    void readShowsEveryItem() {
        Window f;
        f.example();
        V& v = f.tc.v;
        v.ObereGrenze = 25.5;
        v.IntervallZeit = 2.5;
        v.Schwelle = {12.5, -3, 20, 0, 0, 0, 0};
        v.TriggerModus = {1, 0, 2, 0, 0, 1, 0};
        v.Verknuepfung = {1, 0, 1, 0};
        v.KanalModus = 2;
        v.Celsius = false;
        f.w.chkHupeStart->setChecked(true);
        f.w.chkLaunchPrgStop->setChecked(true);
        f.w.txtLaunchPrgStop->setText("notify-send Ofen,fertig");
        f.w.txtLaunchPrgWatch->setText("nur Text");
        f.w.txtBeschr->setPlainText(QString::fromUtf8("Härteofen, Charge 7\n\nEnde\n"));
        QCOMPARE(f.files.WriteHedFile(), 0);

        // Everything changed before the read.
        V alt;
        v = alt;
        v.BasisName = f.dir.filePath("Ofen1.");
        f.w.chkHupeStart->setChecked(false);
        f.w.chkLaunchPrgStop->setChecked(false);
        f.w.txtLaunchPrgStop->setText("x");
        f.w.txtLaunchPrgWatch->setText("y");
        f.w.txtBeschr->setPlainText("alt");
        for (QComboBox* c : f.w.cboVerkn) c->setCurrentIndex(0);

        QCOMPARE(f.files.ReadHedFile(), 0);
        QCOMPARE(f.w.txtObereGrenze->text(), QStringLiteral("25,5"));  // regional format
        QCOMPARE(f.w.txtUntereGrenze->text(), QStringLiteral("-50"));
        QCOMPARE(f.w.txtIntervallZeit->text(), QStringLiteral("2,5"));  // an interval keeps its fraction
        QCOMPARE(f.w.txtAnzMesswerte->text(), QStringLiteral("3"));
        QCOMPARE(v.ObereGrenze, 25.5);
        QCOMPARE(v.IntervallZeit, 2.5);
        // Thresholds: mode 0 shows "-", modes 1 and 2 their own threshold, not the
        // handler's "0"; the shared variables hold what the file holds.
        const QStringList thresholds = {"12,5", "-", "20", "-", "-", "0"};
        for (int e = 0; e < 6; ++e) {
            QCOMPARE(f.w.txtTriggerschwelle[e]->text(), thresholds[e]);
            QCOMPARE(f.w.cboStartTrigger[e]->currentIndex(), v.TriggerModus[e]);
        }
        QCOMPARE(v.Schwelle[0], 12.5);
        QCOMPARE(v.Schwelle[1], -3.0);
        QCOMPARE(v.TriggerModus[2], 2);
        QCOMPARE(f.w.cboVerkn[0]->currentIndex(), 1);
        QCOMPARE(f.w.cboVerkn[2]->currentIndex(), 1);
        QCOMPARE(v.Verknuepfung[2], 1);
        QVERIFY(f.w.chkHupeStart->isChecked());
        QVERIFY(f.w.chkLaunchPrgStop->isChecked());
        QCOMPARE(f.w.txtLaunchPrgStop->text(), QStringLiteral("notify-send Ofen,fertig"));
        QVERIFY(f.w.txtLaunchPrgStop->isEnabled());
        QCOMPARE(f.w.txtLaunchPrgWatch->text(), QStringLiteral("nur Text"));
        QVERIFY(!f.w.txtLaunchPrgWatch->isEnabled());
        QCOMPARE(v.Celsius, false);
        QCOMPARE(f.showUnit(), 1);
        QCOMPARE(v.KanalModus, 2);
        QCOMPARE(f.startFields(), QStringList({"15", "3", "2002", "8", "5"}));
        QCOMPARE(v.StartDatumZeit, DateValue::DateSerial(2002, 3, 15) + DateValue::TimeSerial(8, 5, 0));
        QCOMPARE(f.w.txtBeschr->toPlainText(), QString::fromUtf8("Härteofen, Charge 7\n\nEnde\n"));
        QCOMPARE(f.startNow(), 0);
        QVERIFY(f.tc.dialogs.boxes.isEmpty());

        // Written again unchanged, the file is the same byte for byte.
        const QByteArray first = content(f.hedPath());
        QCOMPARE(f.files.WriteHedFile(), 0);
        QCOMPARE(content(f.hedPath()), first);
    }

    // A damaged header: the items before the failure keep their new values, the rest keep
    // the old ones, the start fields get the current date and time, the result is -1.
    void failureKeepsWhatWasRead() {
        Window f;
        f.w.txtObereGrenze->setText("alt");
        f.w.txtTriggerschwelle[1]->setText("alt");
        f.w.txtBeschr->setPlainText("alte Beschreibung");
        f.copy("bad_mode3.HED");
        QCOMPARE(f.files.ReadHedFile(), -1);
        QCOMPARE(f.w.txtObereGrenze->text(), QStringLiteral("100"));
        QCOMPARE(f.w.txtAnzMesswerte->text(), QStringLiteral("3"));
        QCOMPARE(f.w.txtTriggerschwelle[0]->text(), QStringLiteral("10"));  // read, its mode not
        QCOMPARE(f.w.txtTriggerschwelle[1]->text(), QStringLiteral("alt"));
        QCOMPARE(f.tc.v.TriggerModus[0], 0);  // the invalid mode is not taken over
        QCOMPARE(f.w.txtBeschr->toPlainText(), QStringLiteral("alte Beschreibung"));
        QCOMPARE(f.startNow(), 1);
    }

    void damagedOrMissingHeaderFails_data() {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("missing") << QString();
        QTest::newRow("too few lines") << "bad_short.HED";
        QTest::newRow("text for a number") << "bad_text.HED";
        QTest::newRow("comma in program line") << "bad_prgcomma.HED";
    }
    void damagedOrMissingHeaderFails() {
        QFETCH(QString, fixture);
        Window f;
        if (!fixture.isEmpty()) f.copy(fixture);
        QCOMPARE(f.files.ReadHedFile(), -1);
        QCOMPARE(f.startNow(), 1);
    }

    void olderLayoutsKeepWhatTheyDoNotHold() {
        Window f;
        f.w.cboStartTrigger[4]->setCurrentIndex(2);
        f.w.txtTriggerschwelle[4]->setText("77");
        f.w.chkHupeWatch->setChecked(true);
        f.w.chkHupeStart->setChecked(true);
        f.w.txtLaunchPrgStart->setText("alt");
        f.copy("hed_v20.HED");
        QCOMPARE(f.files.ReadHedFile(), 0);
        QCOMPARE(f.w.txtTriggerschwelle[0]->text(), QStringLiteral("25,5"));
        QCOMPARE(f.w.txtLaunchPrgStart->text(), QStringLiteral("xterm -e top"));
        QCOMPARE(f.w.txtTriggerschwelle[4]->text(), QStringLiteral("77"));
        QCOMPARE(f.w.cboStartTrigger[4]->currentIndex(), 2);
        QVERIFY(f.w.chkHupeWatch->isChecked());
        QCOMPARE(f.w.txtBeschr->toPlainText(), QStringLiteral("alt\nzwei"));

        f.w.chkHupeStart->setChecked(true);
        f.w.txtLaunchPrgStart->setText("bleibt");
        f.copy("hed_v10.HED");
        QCOMPARE(f.files.ReadHedFile(), 0);
        QCOMPARE(f.w.txtObereGrenze->text(), QStringLiteral("150"));
        QVERIFY(f.w.chkHupeStart->isChecked());
        QCOMPARE(f.w.txtLaunchPrgStart->text(), QStringLiteral("bleibt"));
        QCOMPARE(f.startFields(), QStringList({"5", "6", "1996", "7", "8"}));
    }

    // A start date or time the checks reject is replaced by the current one; the read
    // goes on. 31.02. passes the field check (the day is at most 31) but is no calendar day.
    void startDateAndTimeRechecked_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("std");
        QTest::addColumn<bool>("fieldCheckInstalled");
        QTest::addColumn<bool>("todayDate");
        QTest::addColumn<bool>("nowTime");
        QTest::addColumn<QStringList>("messages");
        const QString m15 = "Start-Datum nicht korrekt", m16 = "Start-Zeit nicht korrekt";
        QTest::newRow("valid") << 15 << 8 << false << false << false << QStringList{};
        QTest::newRow("31.02.") << 31 << 8 << false << true << false << QStringList{m15};
        QTest::newRow("31.02. with field check") << 31 << 8 << true << true << false << QStringList{m15};
        QTest::newRow("hour 25") << 15 << 25 << false << false << true << QStringList{m16};
        QTest::newRow("hour 25 with field check") << 15 << 25 << true << false << true << QStringList{m16};
    }
    void startDateAndTimeRechecked() {
        QFETCH(int, day);
        QFETCH(int, std);
        QFETCH(bool, fieldCheckInstalled);
        QFETCH(bool, todayDate);
        QFETCH(bool, nowTime);
        QFETCH(QStringList, messages);
        Window f;
        if (fieldCheckInstalled) {
            // The field checks by their range rules, with their own messages.
            f.parameter.dateInvalid = [&f] {
                const int d = f.w.txtTag->text().toInt(), m = f.w.txtMonat->text().toInt(), y = f.w.txtJahr->text().toInt();
                if (d < 1 || d > 31 || m < 1 || m > 12 || y < 1994 || y > 2100) { f.tc.msg.ShowError(15); return true; }
                f.tc.v.StartDatum = DateValue::DateSerial(y, m, d);
                return false;
            };
            f.parameter.timeInvalid = [&f] {
                const int h = f.w.txtStd->text().toInt(), m = f.w.txtMin->text().toInt();
                if (h < 0 || h > 23 || m < 0 || m > 59) { f.tc.msg.ShowError(16); return true; }
                f.tc.v.StartZeit = DateValue::TimeSerial(h, m, 0);
                return false;
            };
        }
        f.example();
        HedData d = HedFile::fromV(f.tc.v);
        d.Day = day;
        d.Month = day == 31 ? 2 : 3;
        d.Std = std;
        d.Description = "Ofen 1";
        QCOMPARE(HedFile::write(f.hedPath(), d), 0);
        const QDateTime before = QDateTime::currentDateTime();
        QCOMPARE(f.files.ReadHedFile(), 0);
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(f.tc.dialogs.texts(), messages);
        const QStringList fields = f.startFields();
        if (todayDate) {
            QVERIFY(fields[0] == before.toString("dd") || fields[0] == after.toString("dd"));
            QVERIFY(fields[2] == before.toString("yyyy") || fields[2] == after.toString("yyyy"));
            QVERIFY(DateValue::Year(f.tc.v.StartDatum) >= before.date().year());
        } else {
            QCOMPARE(fields.mid(0, 3), QStringList({QString::number(day), "3", "2002"}));
        }
        if (nowTime) {
            QVERIFY(fields[3] == before.toString("hh") || fields[3] == after.toString("hh"));
        } else {
            QCOMPARE(fields.mid(3), QStringList({"8", "5"}));
        }
        QCOMPARE(f.startNow(), 0);
        QCOMPARE(f.w.txtBeschr->toPlainText(), QStringLiteral("Ofen 1"));
    }

    // The same read with the real parameter fields and condition pages wired: their combo
    // handlers, their date check (which lets 31.02. pass) and their SetStartJetzt.
    void withTheRealParameterAndConditionControls() {
        TestContext tc;
        Program p{tc.ctx};
        FrmMain& w = p.w;
        QTemporaryDir dir;
        for (QComboBox* c : w.cboStartTrigger)
            c->addItems({"ohne Schwelle", "unterschreiten der Schwelle", QString::fromUtf8("überschreiten der Schwelle")});
        for (QComboBox* c : w.cboVerkn) c->addItems({"Kanal 1 und Kanal 2", "Kanal 1 oder Kanal 2"});
        tc.v.DateiOffen = true;
        tc.v.BasisName = dir.filePath("Ofen1.");

        HedData d;
        d.ObereGrenze = 100;
        d.Schwelle = {12.5, 10, -200, 0, 0, 0};
        d.TriggerModus = {2, 0, 1, 0, 0, 1};
        d.Day = 31;
        d.Month = 2;
        d.Year = 2002;
        d.Std = 8;
        d.Min = 5;
        d.Description = "Ofen 1";
        QCOMPARE(HedFile::write(tc.v.BasisName + "HED", d), 0);
        QCOMPARE(p.files.ReadHedFile(), 0);
        const QStringList thresholds = {"12,5", "-", "-200", "-", "-", "0"};
        for (int e = 0; e < 6; ++e) QCOMPARE(w.txtTriggerschwelle[e]->text(), thresholds[e]);
        QCOMPARE(tc.v.Schwelle[0], 12.5);
        QCOMPARE(tc.v.TriggerModus[2], 1);
        QCOMPARE(tc.dialogs.texts(), QStringList{"Start-Datum nicht korrekt"});
        const QDate today = QDate::currentDate();
        QCOMPARE(DateValue::Day(tc.v.StartDatum), today.day());
        QCOMPARE(DateValue::Month(tc.v.StartDatum), today.month());
        QCOMPARE(w.txtStd->text(), QStringLiteral("8"));

        // A damaged header: the real SetStartJetzt fills the start fields with today.
        QFile::remove(tc.v.BasisName + "HED");
        QVERIFY(QFile::copy(kData + "/bad_text.HED", tc.v.BasisName + "HED"));
        w.txtJahr->setText("1999");
        QCOMPARE(p.files.ReadHedFile(), -1);
        QCOMPARE(w.txtJahr->text(), QString::number(QDate::currentDate().year()));
    }

    void writeFailsWithoutSeries() {
        Window f;
        f.tc.v.BasisName.clear();
        QCOMPARE(f.files.WriteHedFile(), -1);
        f.tc.v.BasisName = f.dir.filePath("fehlt/Ofen1.");
        QCOMPARE(f.files.WriteHedFile(), -1);
    }

    void statisticsLabels() {
        Window f;
        V& v = f.tc.v;
        f.w.lblMin[0]->setText("x");
        f.w.lblDurchschnitt[1]->setText("x");
        f.statistics.ResetStatistik();
        for (int ch = 0; ch < 2; ++ch) {
            QVERIFY(f.w.lblMin[ch]->text().isEmpty());
            QVERIFY(f.w.lblMax[ch]->text().isEmpty());
            QVERIFY(f.w.lblDurchschnitt[ch]->text().isEmpty());
        }
        for (double x : {20.0, 22.5, 21.0}) {
            v.MessZaehler += 1;
            f.statistics.UpdateStatistik(0, x);
            f.statistics.ShowStatistik(0);
            if (v.MessZaehler == 1) QCOMPARE(f.w.lblDurchschnitt[0]->text(), QStringLiteral("0,0"));
        }
        QCOMPARE(f.w.lblMin[0]->text(), QStringLiteral("20,0"));
        QCOMPARE(f.w.lblMax[0]->text(), QStringLiteral("22,5"));
        QCOMPARE(f.w.lblDurchschnitt[0]->text(), QStringLiteral("21,2"));
        QVERIFY(f.w.lblMin[1]->text().isEmpty());
        f.statistics.ShowStatistik(2);  // no labels for the third slot: nothing happens

        v.ZeitSchritt = 1;
        QCOMPARE(f.statistics.FormatZeit(3661), QStringLiteral("01:01:01"));
        v.ZeitSchritt = 60;
        QCOMPARE(f.statistics.FormatZeit(3661), QStringLiteral("01:01"));
    }

    void loadValuesShowsStatistics() {
        Window f;
        V& v = f.tc.v;
        QCOMPARE(f.files.OpenDatFile(DatNeu), 0);
        for (double x : {1.5, 2.5, -0.5, 4.0}) {
            v.AktWert[0] = x;
            QCOMPARE(f.files.WriteValue(0), 0);
        }
        f.files.CloseDatFile();
        v.KanalModus = 1;
        f.files.LoadValues();
        QCOMPARE(v.MessZaehler, 4.0);
        QCOMPARE(f.w.lblMin[0]->text(), QStringLiteral("-0,5"));
        QCOMPARE(f.w.lblMax[0]->text(), QStringLiteral("4,0"));
        QCOMPARE(f.w.lblDurchschnitt[0]->text(), QStringLiteral("1,9"));
        QVERIFY(f.w.lblMin[1]->text().isEmpty());
    }

    void askBeforeEmptyingValues() {
        Window f;
        QFile dat(f.tc.v.DatName);
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write("0,1\r\n");
        dat.close();
        f.tc.dialogs.answers.enqueue(MsgResult::Cancel);
        QCOMPARE(f.files.OpenDatFile(DatNeuFragen), -1);
        QCOMPARE(f.tc.dialogs.texts(), QStringList{QString::fromUtf8("Sollen die Messwerte in der Datei gelöscht werden ?")});
        QCOMPARE(content(f.tc.v.DatName), QByteArray("0,1\r\n"));
        f.tc.dialogs.answers.enqueue(MsgResult::Ok);
        QCOMPARE(f.files.OpenDatFile(DatNeuFragen), 0);
        f.files.CloseDatFile();
        QCOMPARE(content(f.tc.v.DatName), QByteArray());
    }
};

QTEST_MAIN(TstHedForm)
#include "tst_hedform.moc"
