// The range dialog frmExport as the Export, copy-table and print-table commands show it.
#include "base/forms/FrmMain.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"
#include "files/forms/FileCommandsController.h"
#include "files/forms/FrmExport.h"
#include "base/core/TableOutput.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The table output faked: copy and print are recorded.
struct FakeOutput : TableOutput {
    explicit FakeOutput(CallLog& l) : log(l) {}
    void CopyTabelle() override { log(QStringLiteral("CopyTabelle")); }
    void PrintTabelle() override { log(QStringLiteral("PrintTabelle")); }
    void PreviewTable() override { log(QStringLiteral("SeitenansichtTabelle")); }
    CallLog& log;
};

// Time labels as plain seconds.
struct SecondsStatistics : FakeStatistics {
    using FakeStatistics::FakeStatistics;
    QString FormatZeit(int32_t t) override { return QString::number(t); }
};

// What the file commands work with, faked around the real controller.
struct Parts {
    explicit Parts(TestContext& tc, FrmMain& w)
        : window(tc.v, log), parameter(log), files(tc.v, log), statistics(log), curve(log), output(log),
          controller(tc.ctx, w, {window, files, statistics, curve, parameter}, output) {
        // The fake reads its own values file: it is there, empty.
        QFile f(files.datPath);
        f.open(QIODevice::WriteOnly);
    }
    CallLog log;
    FakeHauptfenster window;
    FakeParameter parameter;
    FakeSeriesFiles files;
    SecondsStatistics statistics;
    FakeCurve curve;
    FakeOutput output;
    FileCommandsController controller;
};
}  // namespace

class TstFileCmdRange : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> tc;
    std::unique_ptr<FrmMain> w;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Parts> parts;
    const QStringList& calls() const { return parts->log.log; }

    FrmExport* dialog() const { return w->findChild<FrmExport*>(); }

private slots:
    void init() {
        tc = std::make_unique<TestContext>();
        w = std::make_unique<FrmMain>();
        dir = std::make_unique<QTemporaryDir>();
        parts = std::make_unique<Parts>(*tc, *w);
        V& v = tc->v;
        v.AnzMesswerte = 25;
        v.DateiOffen = true;
        v.BasisName = dir->filePath("serie.");
        v.DatName = v.BasisName + "DAT";
        w->show();
    }
    void cleanup() {
        if (dialog()) delete dialog();
        parts.reset();
        w.reset();
    }

    void commandsShowTheDialog_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("action");   // what the action button calls
        QTest::newRow("export") << 0 << QString("Messwerte exportieren") << QString("Exportieren") << 0 << QString("CloseDatFile");
        QTest::newRow("copy") << 1 << QString("Messwerte kopieren") << QString("Kopieren") << 1 << QString("CopyTabelle");
        QTest::newRow("print") << 2 << QString("Messwerte drucken") << QString("Drucken") << 2 << QString("PrintTabelle");
        QTest::newRow("print preview") << 3 << QString("Seitenansicht Tabelle") << QString("Anzeigen") << 2
                                       << QString("SeitenansichtTabelle");
    }
    void commandsShowTheDialog() {
        QFETCH(int, command);
        QFETCH(QString, caption);
        QFETCH(QString, button);
        QFETCH(int, mode);
        QFETCH(QString, action);
        QAction* commands[4] = {w->mnuExport, w->mnuCopyTabelle, w->mnu_PrintTab, w->mnuSeitenansichtTabelle};
        commands[command]->trigger();
        FrmExport* d = dialog();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QVERIFY(!d->isModal());
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(d->cmdOK->text(), button);
        QCOMPARE(d->cmdCancel->text(), QString("Abbrechen"));
        QCOMPARE(d->SSFrame1->title(), QString("Bereich für Tabelle"));
        QCOMPARE(d->lblFirst->text(), QString("erster Messwert"));
        QCOMPARE(d->lblLast->text(), QString("letzter Messwert"));
        QCOMPARE(tc->v.TabellenModus, mode);
        QCOMPARE(d->txtFirst->text(), QString("1"));
        QCOMPARE(d->txtLast->text(), QString("25"));
        QCOMPARE(tc->v.ErsterWert, 1);
        QCOMPARE(tc->v.LetzterWert, 25);
        QCOMPARE(calls(), QStringList{"OpenDatFile 0"});
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(d->x(), screen.left() + (screen.width() - d->width()) / 2);
        QCOMPARE(d->y(), screen.top() + (screen.height() - d->height()) / 2);

        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        QCOMPARE(calls().last(), action);
        QTRY_VERIFY(!dialog());
    }

    void cancelDoesNothing() {
        w->mnuExport->trigger();
        QTest::mouseClick(dialog()->cmdCancel, Qt::LeftButton);
        QTRY_VERIFY(!dialog());
        QCOMPARE(calls(), QStringList{"OpenDatFile 0"});
        QVERIFY(!QFile::exists(dir->filePath("serie.TAB")));
    }

    void valuesFileNotOpened() {
        parts->files.failingOpenModes << DatLesen;
        tc->v.ErsterWert = 7;
        tc->v.LetzterWert = 8;
        w->mnuExport->trigger();
        FrmExport* d = dialog();
        QVERIFY(d && d->isVisible());
        QCOMPARE(tc->dialogs.texts(), QStringList{"Fehler beim Öffnen der Datei"});
        QCOMPARE(d->txtFirst->text(), QString("1"));
        QCOMPARE(d->txtLast->text(), QString("1"));
        QCOMPARE(tc->v.ErsterWert, 7);
        QCOMPARE(tc->v.LetzterWert, 8);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        QCOMPARE(tc->dialogs.texts().last(), QString("Export-Datei konnte nicht oder nicht vollständig erstellt werden"));
    }

    // Field texts before a check and after it; the range variables follow the fields.
    void checks_data() {
        QTest::addColumn<bool>("firstField");   // ChkFirst, else ChkLast
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("firstAfter");
        QTest::addColumn<QString>("lastAfter");
        QTest::addColumn<int>("firstIndex");
        QTest::addColumn<int>("lastIndex");
        QTest::newRow("first 0") << true << QString("0") << QString("9") << QString("1") << QString("9") << 1 << 9;
        QTest::newRow("first negative") << true << QString("-5") << QString("9") << QString("1") << QString("9") << 1 << 9;
        QTest::newRow("first no number") << true << QString("abc") << QString("9") << QString("1") << QString("9") << 1 << 9;
        QTest::newRow("first above last") << true << QString("20") << QString("10") << QString("10") << QString("10") << 10 << 10;
        QTest::newRow("first halves to even") << true << QString("2.5") << QString("9") << QString("2.5") << QString("9") << 2 << 9;
        QTest::newRow("last above count") << false << QString("3") << QString("50") << QString("3") << QString("25") << 3 << 25;
        QTest::newRow("last below first") << false << QString("20") << QString("10") << QString("20") << QString("20") << 20 << 20;
        QTest::newRow("last fine") << false << QString("3") << QString("3.5") << QString("3") << QString("3.5") << 3 << 4;
        QTest::newRow("last beyond 32 bits") << false << QString("1") << QString("99999999999") << QString("1") << QString("25") << 1 << 25;
    }
    void checks() {
        QFETCH(bool, firstField);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, firstAfter);
        QFETCH(QString, lastAfter);
        QFETCH(int, firstIndex);
        QFETCH(int, lastIndex);
        w->mnuExport->trigger();
        FrmExport* d = dialog();
        d->txtFirst->setText(first);
        d->txtLast->setText(last);
        if (firstField) d->ChkFirst();
        else d->ChkLast();
        QCOMPARE(d->txtFirst->text(), firstAfter);
        QCOMPARE(d->txtLast->text(), lastAfter);
        QCOMPARE(tc->v.ErsterWert, firstIndex);
        QCOMPARE(tc->v.LetzterWert, lastIndex);
    }

    void keysAndFocus() {
        w->mnuExport->trigger();
        FrmExport* d = dialog();
        d->activateWindow();
        d->txtFirst->setFocus();
        QTRY_COMPARE(tc->msg.status(), QString("Nummer des ersten Messwertes, der in die Tabelle geschrieben wird"));
        d->txtFirst->clear();
        QTest::keyClicks(d->txtFirst, "0a,5 x");
        QCOMPARE(d->txtFirst->text(), QString("0.5"));
        QTest::keyClick(d->txtFirst, Qt::Key_Backspace);
        QCOMPARE(d->txtFirst->text(), QString("0."));
        QTest::keyClick(d->txtFirst, Qt::Key_Return);   // corrects, the dialog stays
        QCOMPARE(d->txtFirst->text(), QString("1"));
        QVERIFY(d->isVisible());

        d->txtLast->setFocus();
        QTRY_COMPARE(tc->msg.status(), QString("Nummer des letzten Messwertes, der in die Tabelle geschrieben wird"));
        d->txtLast->setText("99");
        QTest::keyClick(d->txtLast, Qt::Key_Enter);
        QCOMPARE(d->txtLast->text(), QString("25"));
        QVERIFY(d->isVisible());

        // Leaving a field corrects it.
        d->txtLast->setText("-");
        d->txtFirst->setFocus();
        QTRY_COMPARE(d->txtLast->text(), QString("1"));
    }

    // The range typed into the dialog reaches the export file.
    void exportThroughTheDialog() {
        V& v = tc->v;
        QFile f(v.DatName);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("0,1\r\n0,2\r\n0,3\r\n0,4\r\n");
        f.close();
        v.KanalModus = 1;
        v.IntervallZeit = 10;
        v.AnzMesswerte = 4;
        w->txtBeschr->setPlainText("Test");
        w->txtStd->setText("1");
        w->txtMin->setText("0");
        w->mnuExport->trigger();
        FrmExport* d = dialog();
        d->txtFirst->setText("2");
        d->txtLast->setText("3");
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        QTRY_VERIFY(!dialog());
        QCOMPARE(tc->dialogs.texts(), QStringList{"Daten in Datei   '" + v.BasisName + "TAB'   exportiert"});
        QFile tab(v.BasisName + "TAB");
        QVERIFY(tab.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = tab.readAll().split('\n');
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines[7], QByteArray("  2          3610        2.0 \xb0" "C\r"));
        QCOMPARE(lines[8], QByteArray("  3          3620        3.0 \xb0" "C\r"));
        QCOMPARE(calls(), QStringList({"OpenDatFile 0", "CloseDatFile"}));
    }

    // A second command loads a fresh dialog in place of the one still open.
    void secondCommandReloads() {
        w->mnuExport->trigger();
        dialog()->txtFirst->setText("7");
        w->mnuCopyTabelle->trigger();
        QTRY_COMPARE(w->findChildren<FrmExport*>().size(), 1);
        QCOMPARE(dialog()->txtFirst->text(), QString("1"));
        QCOMPARE(dialog()->windowTitle(), QString("Messwerte kopieren"));
        QCOMPARE(calls(), QStringList({"OpenDatFile 0", "OpenDatFile 0"}));
    }
};

QTEST_MAIN(TstFileCmdRange)
#include "tst_filecmd_range.moc"
