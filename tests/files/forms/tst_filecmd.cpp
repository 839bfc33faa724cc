// New, Open, Save and Save As driven through the main window's menu with scripted dialogs.
// The header and values operations of the file layer are small stand-ins here that work
// on the real files, so the commands' effect on disk can be seen.
#include "base/forms/WindowControl.h"
#include "base/forms/FrmMain.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"
#include "files/core/FileCommands.h"
#include "files/forms/FileCommandsController.h"
#include "files/forms/SeriesFilesForm.h"
#include "base/core/TableOutput.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const QByteArray kHeader = "-2500\r\n01000\r\n";
const QByteArray kValues = "0,20.5\r\n0,21\r\n0,21.5\r\n";

// The series files faked on the pair the commands name: the values file is created or
// found at DatName, the header written as "-2500\r\nneu\r\n" and read when it starts with
// -2500. The series view is the window's own.
struct Files : FakeSeriesFiles {
    Files(V& vv, CallLog& l, SeriesFiles& window) : FakeSeriesFiles(vv, l), view(window) {
        v.BasisName.clear();   // no series until a command opens one
        v.DatName.clear();
        v.DateiOffen = false;
    }
    int OpenDatFile(int mode) override {
        log(QStringLiteral("OpenDatFile %1").arg(mode));
        if (!v.DateiOffen) return -1;
        QFile f(v.DatName);
        if (mode == DatLesen) return f.exists() ? 0 : -1;
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) ? 0 : -1;
    }
    int WriteHedFile() override {
        log(QStringLiteral("WriteHedFile"));
        QFile f(v.BasisName + QStringLiteral("HED"));
        if (hedFails || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
        f.write("-2500\r\nneu\r\n");
        return 0;
    }
    int ReadHedFile() override {
        log(QStringLiteral("ReadHedFile"));
        const QString hed = v.HedName.isEmpty() ? v.BasisName + QStringLiteral("HED") : v.HedName;
        return readAll(hed).startsWith("-2500") ? 0 : -1;
    }
    void ShowMessreihe() override { view.ShowMessreihe(); }
    void HideMessreihe() override { view.HideMessreihe(); }
    SeriesFiles& view;
};

struct NoOutput : TableOutput {
    void CopyTabelle() override {}
    void PrintTabelle() override {}
    void PreviewTable() override {}
};

// The file commands on the window with the real caption, the others faked.
struct Parts {
    Parts(TestContext& tc, FrmMain& w)
        : window(tc.v, w), parameter(log), receive(tc.v, tc.port, log), statistics(log), curve(log),
          view(tc.ctx, w, parameter, receive, statistics), files(tc.v, log, view),
          controller(tc.ctx, w, {window, files, statistics, curve, parameter}, output) {}
    CallLog log;
    WindowControl window;
    FakeParameter parameter;
    FakeReceiver receive;
    FakeStatistics statistics;
    FakeCurve curve;
    SeriesFilesForm view;
    Files files;
    NoOutput output;
    FileCommandsController controller;
};

}  // namespace

class TstFileCmd : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> tc;
    std::unique_ptr<FrmMain> w;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Parts> parts;
    QStringList& calls() { return parts->log.log; }

    QString path(const QString& name) const { return dir->filePath(name); }
    bool seriesShown() const {
        return !w->SSTab1->isHidden() && w->mnuEdit->menuAction()->isVisible() && w->mnuMessung->menuAction()->isVisible() &&
               w->mnuStore->isVisible() && w->mnuStoreAs->isVisible() && w->mnuExport->isVisible() && w->mnu_Print->isVisible() &&
               w->mnu_PrintTab->isVisible() && w->mnuSeitenansichtKurve->isVisible() &&
               w->mnuSeitenansichtTabelle->isVisible() && w->mnuS2->isVisible();
    }
    bool seriesHidden() const {
        return w->SSTab1->isHidden() && !w->mnuEdit->menuAction()->isVisible() && !w->mnuMessung->menuAction()->isVisible() &&
               !w->mnuStore->isVisible() && !w->mnuStoreAs->isVisible() && !w->mnuExport->isVisible() && !w->mnu_Print->isVisible() &&
               !w->mnu_PrintTab->isVisible() && !w->mnuSeitenansichtKurve->isVisible() &&
               !w->mnuSeitenansichtTabelle->isVisible() && !w->mnuS2->isVisible();
    }
    QString titleWith(const QString& dat) const { return QStringLiteral("TKV Typ [") + dat + QStringLiteral("]"); }
    // A pair on disk, opened through the menu.
    void openPair(const QString& base) {
        writeFile(path(base + ".HED"), kHeader);
        writeFile(path(base + ".DAT"), kValues);
        tc->dialogs.paths.enqueue(path(base + ".dat"));
        w->mnuOpen->trigger();
        QVERIFY(tc->v.DateiOffen);
        tc->dialogs.boxes.clear();
        tc->dialogs.fileDialogs.clear();
        tc->dialogs.startFolders.clear();
        calls().clear();
    }

private slots:
    void init() {
        parts.reset();   // before the window and the context it works on
        tc = std::make_unique<TestContext>();
        w = std::make_unique<FrmMain>();
        dir = std::make_unique<QTemporaryDir>();
        for (QComboBox* c : w->cboStartTrigger) c->addItems({"ohne Schwelle", "unterschreiten der Schwelle", "überschreiten der Schwelle"});
        for (QComboBox* c : w->cboVerkn) c->addItems({"Kanal 1 und Kanal 2", "Kanal 1 oder Kanal 2"});
        V& v = tc->v;
        v.GerTypTitel = QStringLiteral("TKV Typ");
        parts = std::make_unique<Parts>(*tc, *w);
        w->setWindowTitle(v.GerTypTitel);
    }

    void newOnNewPath() {
        w->cmdMessung_Stop->setEnabled(true);
        tc->dialogs.paths.enqueue(path("ofen"));
        w->mnuNeu->trigger();

        QCOMPARE(tc->dialogs.fileDialogs.size(), 1);
        QCOMPARE(tc->dialogs.fileDialogs[0].first, QString("Neue Datei erstellen"));
        QCOMPARE(tc->dialogs.fileDialogs[0].second, QString("Messwerte *.DAT |*.DAT|Alle Dateien *.* |*.*"));
        QVERIFY(tc->dialogs.boxes.isEmpty());
        QCOMPARE(tc->v.BasisName, path("ofen."));
        QCOMPARE(tc->v.DatName, path("ofen.DAT"));
        QCOMPARE(readAll(path("ofen.DAT")), QByteArray());
        QCOMPARE(readAll(path("ofen.HED")), QByteArray("-2500\r\nneu\r\n"));
        QCOMPARE(calls(), QStringList({"OpenDatFile 1", "ResetStatistik", "WriteHedFile", "CloseDatFile"}));
        QVERIFY(tc->v.DateiOffen);
        QVERIFY(seriesShown());
        QVERIFY(w->cmdMessung_Start->isEnabled());
        QVERIFY(!w->cmdMessung_Stop->isEnabled());
        QVERIFY(w->PicOEMlogo->isHidden());
        QCOMPARE(w->windowTitle(), titleWith(path("ofen.DAT")));
    }

    // A dot in a folder name is no extension: the pair is named after the file.
    void newInFolderWithDot() {
        QVERIFY(QDir(dir->path()).mkdir("first.last"));
        tc->dialogs.paths.enqueue(path("first.last/ofen"));
        w->mnuNeu->trigger();
        QCOMPARE(tc->v.DatName, path("first.last/ofen.DAT"));
        QVERIFY(QFile::exists(path("first.last/ofen.DAT")));
        QVERIFY(QFile::exists(path("first.last/ofen.HED")));
        QCOMPARE(w->windowTitle(), titleWith(path("first.last/ofen.DAT")));
    }

    void newResetsConditions() {
        for (QComboBox* c : w->cboStartTrigger) c->setCurrentIndex(2);
        for (QComboBox* c : w->cboVerkn) c->setCurrentIndex(1);
        for (QLineEdit* t : w->txtTriggerschwelle) t->setText("55");
        tc->dialogs.paths.enqueue(path("b.dat"));
        w->mnuNeu->trigger();
        const int modes[6] = {0, 0, 1, 1, 1, 1};
        for (int e = 0; e < 6; ++e) QCOMPARE(w->cboStartTrigger[e]->currentIndex(), modes[e]);
        for (QComboBox* c : w->cboVerkn) QCOMPARE(c->currentIndex(), 0);
        const QString thresholds[6] = {"55", "55", "-200", "-200", "-200", "-200"};
        for (int e = 0; e < 6; ++e) QCOMPARE(w->txtTriggerschwelle[e]->text(), thresholds[e]);
    }

    void newOnExistingHeaderAsks() {
        openPair("alt");
        writeFile(path("ofen.HED"), kHeader);
        writeFile(path("ofen.DAT"), kValues);
        tc->dialogs.paths.enqueue(path("ofen.DAT"));
        tc->dialogs.answers.enqueue(MsgResult::Cancel);
        w->mnuNeu->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"Sollen die Messwerte in der Datei gelöscht werden ?"});
        QCOMPARE(tc->dialogs.boxes[0].icon, MsgIcon::Question);
        QCOMPARE(readAll(path("ofen.HED")), kHeader);
        QCOMPARE(readAll(path("ofen.DAT")), kValues);
        // The series open before stays the open series, names and title included.
        QCOMPARE(tc->v.DatName, path("alt.DAT"));
        QCOMPARE(tc->v.BasisName, path("alt."));
        QCOMPARE(w->windowTitle(), titleWith(path("alt.DAT")));
        QVERIFY(calls().isEmpty());

        tc->dialogs.paths.enqueue(path("ofen.DAT"));
        w->mnuNeu->trigger();   // answered OK
        QCOMPARE(readAll(path("ofen.DAT")), QByteArray());
        QCOMPARE(readAll(path("ofen.HED")), QByteArray("-2500\r\nneu\r\n"));
        QCOMPARE(w->windowTitle(), titleWith(path("ofen.DAT")));
    }

    // Values without their header are not emptied unasked either.
    void newAsksAboutValuesWithoutHeader() {
        writeFile(path("ofen.DAT"), kValues);
        tc->dialogs.paths.enqueue(path("ofen.dat"));
        tc->dialogs.answers.enqueue(MsgResult::Cancel);
        w->mnuNeu->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"Sollen die Messwerte in der Datei gelöscht werden ?"});
        QCOMPARE(readAll(path("ofen.DAT")), kValues);
        QVERIFY(!QFile::exists(path("ofen.HED")));
    }

    void newAsksAboutHeaderOfOtherCase() {
        writeFile(path("ofen.hed"), kHeader);
        tc->dialogs.paths.enqueue(path("ofen.dat"));
        tc->dialogs.answers.enqueue(MsgResult::Closed);
        w->mnuNeu->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"Sollen die Messwerte in der Datei gelöscht werden ?"});
        QVERIFY(!QFile::exists(path("ofen.DAT")));
        QVERIFY(!tc->v.DateiOffen);
    }

    void newWithoutUsablePath_data() {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("cancelled") << QString();
        QTest::newRow("too short") << QString("ab");
    }
    void newWithoutUsablePath() {
        QFETCH(QString, chosen);
        openPair("alt");
        tc->dialogs.paths.enqueue(chosen);
        w->mnuNeu->trigger();
        QVERIFY(!tc->v.DateiOffen);
        QVERIFY(seriesHidden());
        QVERIFY(!w->cmdMessung_Start->isEnabled());
        QVERIFY(w->PicOEMlogo->isHidden());
        QCOMPARE(w->windowTitle(), QString("TKV Typ"));
        QVERIFY(tc->dialogs.boxes.isEmpty());
    }

    void newValuesFileNotCreatable() {
        openPair("alt");
        tc->dialogs.paths.enqueue(path("fehlt/ofen.dat"));   // no such folder
        w->mnuNeu->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"Fehler beim Öffnen der Datei"});
        QCOMPARE(tc->v.DatName, path("alt.DAT"));
        QVERIFY(tc->v.DateiOffen);
        QCOMPARE(w->windowTitle(), titleWith(path("alt.DAT")));
    }

    void openSucceeds() {
        writeFile(path("ofen.HED"), kHeader);
        writeFile(path("ofen.DAT"), kValues);
        w->cmdGrenze->setEnabled(false);
        tc->dialogs.paths.enqueue(path("ofen.hed"));
        w->mnuOpen->trigger();
        QCOMPARE(tc->dialogs.fileDialogs[0].first, QString("Datei öffnen"));
        QCOMPARE(tc->dialogs.fileDialogs[0].second, QString("Messwerte *.DAT |*.DAT|Alle Dateien *.* |*.*"));
        QVERIFY(tc->dialogs.boxes.isEmpty());
        QCOMPARE(calls(), QStringList({"ResetStatistik", "OpenDatFile 0", "ReadHedFile", "CloseDatFile", "ShowKurve"}));
        QVERIFY(tc->v.DateiOffen);
        QVERIFY(seriesShown());
        QVERIFY(w->cmdGrenze->isEnabled());
        QCOMPARE(w->windowTitle(), titleWith(path("ofen.DAT")));
    }

    void openFindsPairOfOtherCase() {
        writeFile(path("ofen.hed"), kHeader);
        writeFile(path("ofen.Dat"), kValues);
        tc->dialogs.paths.enqueue(path("ofen.DAT"));
        w->mnuOpen->trigger();
        QVERIFY(tc->dialogs.boxes.isEmpty());
        QCOMPARE(tc->v.DatName, path("ofen.Dat"));
        QCOMPARE(tc->v.HedName, path("ofen.hed"));
        QCOMPARE(w->windowTitle(), titleWith(path("ofen.Dat")));
    }

    void openWithoutValuesFile() {
        openPair("alt");
        writeFile(path("ofen.HED"), kHeader);
        tc->dialogs.paths.enqueue(path("ofen.dat"));
        w->mnuOpen->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"unbekanntes Datenformat"});
        QCOMPARE(tc->dialogs.boxes[0].title, QString("Fehler-Meldung"));
        QVERIFY(!tc->v.DateiOffen);
        QVERIFY(seriesHidden());
        QCOMPARE(tc->v.DatName, path("ofen.DAT"));
        QCOMPARE(w->windowTitle(), QString("TKV Typ"));
    }

    // Each dialog starts where the user's files are: the folder kept from the last choice
    // until a series is open, then the series' folder; every chosen folder is kept.
    void dialogsStartWhereTheFilesAre() {
        QVERIFY(QDir(dir->path()).mkpath("archiv/alt"));
        tc->settings.values["Allgemein|LetzterOrdner"] = path("archiv");
        w->mnuOpen->trigger();   // cancelled
        QCOMPARE(tc->dialogs.startFolders, QStringList{path("archiv")});
        QCOMPARE(tc->settings.values["Allgemein|LetzterOrdner"], path("archiv"));

        openPair("ofen");
        QCOMPARE(tc->settings.values["Allgemein|LetzterOrdner"], dir->path());
        tc->dialogs.paths.enqueue(path("archiv/alt/kopie"));
        w->mnuStoreAs->trigger();
        QCOMPARE(tc->v.DatName, path("archiv/alt/kopie.DAT"));
        QCOMPARE(tc->settings.values["Allgemein|LetzterOrdner"], path("archiv/alt"));
        w->mnuNeu->trigger();    // cancelled: no series open any more
        QVERIFY(!tc->v.DateiOffen);
        w->mnuOpen->trigger();
        QCOMPARE(tc->dialogs.startFolders, (QStringList{dir->path(), path("archiv/alt"), path("archiv/alt")}));
    }

    void openHeaderMissingOrEmpty_data() {
        QTest::addColumn<bool>("empty");
        QTest::newRow("empty header") << true;
        QTest::newRow("missing header") << false;
    }
    void openHeaderMissingOrEmpty() {
        QFETCH(bool, empty);
        if (empty) writeFile(path("ofen.HED"), QByteArray());
        writeFile(path("ofen.DAT"), kValues);
        tc->dialogs.paths.enqueue(path("ofen.dat"));
        w->mnuOpen->trigger();
        QCOMPARE(tc->dialogs.boxes.size(), 2);
        const ShownBox& box = tc->dialogs.boxes[0];
        QCOMPARE(box.icon, MsgIcon::Critical);
        QCOMPARE(box.title, QString("Fehler"));
        // The box says what is wrong: the file is empty, or the system's reason it cannot be had.
        const QString expected = empty ? "Die Datei ist leer: " + path("ofen.HED")
                                       : QString::fromLocal8Bit(std::strerror(ENOENT)) + " : " + path("ofen.HED");
        QCOMPARE(box.text, expected);
        QCOMPARE(tc->dialogs.boxes[1].text, QString("unbekanntes Datenformat"));
        QVERIFY(!calls().contains("ReadHedFile"));
        QVERIFY(!tc->v.DateiOffen);
        QCOMPARE(w->windowTitle(), QString("TKV Typ"));
    }

    void openUnreadableHeader() {
        writeFile(path("ofen.HED"), "Unsinn\r\n");
        writeFile(path("ofen.DAT"), kValues);
        tc->dialogs.paths.enqueue(path("ofen.dat"));
        w->mnuOpen->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"unbekanntes Datenformat"});
        QVERIFY(!tc->v.DateiOffen);
        QVERIFY(seriesHidden());
    }

    void openCancelledOrShort() {
        openPair("alt");
        w->mnuOpen->trigger();   // cancelled: nothing changes
        QVERIFY(tc->dialogs.boxes.isEmpty());
        QVERIFY(tc->v.DateiOffen);
        QCOMPARE(w->windowTitle(), titleWith(path("alt.DAT")));
        tc->dialogs.paths.enqueue("a.");
        w->mnuOpen->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"unbekanntes Datenformat"});
        QVERIFY(!tc->v.DateiOffen);
        QCOMPARE(w->windowTitle(), QString("TKV Typ"));
    }

    void save() {
        w->mnuStore->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"Kein Dateiname eingegeben"});

        openPair("ofen");
        w->mnuStore->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"Parameter sind abgespeichert"});
        QCOMPARE(tc->dialogs.boxes[0].icon, MsgIcon::Information);
        QCOMPARE(calls(), QStringList({"OpenDatFile 0", "ReadParameter", "WriteHedFile", "CloseDatFile"}));
        QCOMPARE(readAll(path("ofen.DAT")), kValues);
        QVERIFY(tc->dialogs.fileDialogs.isEmpty());

        tc->dialogs.boxes.clear();
        parts->files.hedFails = true;
        w->mnuStore->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"Fehler beim Speichern der .HED Datei"});

        tc->dialogs.boxes.clear();
        QVERIFY(QFile::remove(path("ofen.DAT")));
        w->mnuStore->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"Fehler beim Öffnen der Datei"});
        QCOMPARE(w->windowTitle(), titleWith(path("ofen.DAT")));
    }

    void saveAsToNewName() {
        openPair("ofen");
        tc->dialogs.paths.enqueue(path("kopie"));
        w->mnuStoreAs->trigger();
        QCOMPARE(tc->dialogs.fileDialogs[0].first, QString("Datei speichern unter"));
        QCOMPARE(tc->dialogs.fileDialogs[0].second, QString("Messwerte *.DAT |*.DAT|Alle Dateien *.* |*.*"));
        QVERIFY(tc->dialogs.boxes.isEmpty());
        QCOMPARE(readAll(path("kopie.DAT")), kValues);
        QCOMPARE(readAll(path("kopie.HED")), QByteArray("-2500\r\nneu\r\n"));
        QCOMPARE(readAll(path("ofen.HED")), kHeader);
        QCOMPARE(readAll(path("ofen.DAT")), kValues);
        QCOMPARE(tc->v.BasisName, path("kopie."));
        QCOMPARE(tc->v.DatName, path("kopie.DAT"));
        QCOMPARE(w->windowTitle(), titleWith(path("kopie.DAT")));
    }

    // The time stamps go with the values; a series without them leaves none beside the copy.
    void saveAsTakesTheTimeStamps() {
        openPair("ofen");
        const QByteArray times = "2026-12-16T11:19:55.120+01:00\r\n2026-12-16T11:20:05.118+01:00\r\n";
        writeFile(path("ofen.TIM"), times);
        writeFile(path("alt.TIM"), "2020-01-01T00:00:00.000+01:00\r\n");   // of an older series "alt"
        tc->dialogs.paths.enqueue(path("kopie"));
        w->mnuStoreAs->trigger();
        QCOMPARE(readAll(path("kopie.TIM")), times);
        QCOMPARE(readAll(path("ofen.TIM")), times);

        QFile::remove(path("kopie.TIM"));   // the open series "kopie" has no times now
        tc->dialogs.paths.enqueue(path("alt"));
        w->mnuStoreAs->trigger();
        QCOMPARE(readAll(path("alt.DAT")), kValues);
        QVERIFY(!QFile::exists(path("alt.TIM")));
    }

    // "Export als CSV ...": proposed beside the series; the values as the values file holds
    // them, the times from start and interval when there is no fitting TIM file (the
    // status line says why when there is one that does not fit).
    void exportAsCsv() {
        openPair("ofen");
        V& v = tc->v;
        v.KanalModus = 1;
        v.IntervallZeit = 60;
        v.StartDatumZeit = 46372.5;   // 16.12.2026 12:00
        QVERIFY(w->mnuExportCsv->isVisible());
        tc->dialogs.paths.enqueue(path("ofen.csv"));
        w->mnuExportCsv->trigger();
        QCOMPARE(tc->dialogs.proposals, QStringList{path("ofen.csv")});
        QCOMPARE(tc->dialogs.fileDialogs.last().first, QString("Export als CSV"));
        const QList<QByteArray> lines = readAll(path("ofen.csv")).split('\n');
        QCOMPARE(lines.size(), 5);    // head, three rows, nothing after the last CR LF
        QCOMPARE(lines[0], QByteArray("Zeit,Nr,Kanal 1 (\xc2\xb0" "C),Kanal 2 (\xc2\xb0" "C)\r"));
        QVERIFY2(QRegularExpression("^2026-12-16T12:00:00[+-]\\d\\d:\\d\\d,1,20.5,\r$").match(QString::fromUtf8(lines[1])).hasMatch(),
                 lines[1].constData());
        QVERIFY(lines[2].startsWith("2026-12-16T12:01:00") && lines[2].endsWith(",2,21,\r"));
        QVERIFY(lines[3].endsWith(",3,21.5,\r"));
        QVERIFY(tc->dialogs.boxes.isEmpty());

        writeFile(path("ofen.TIM"), "2026-12-16T11:19:55.120+01:00\r\n");   // one line for three samples
        tc->dialogs.paths.enqueue(path("ofen.csv"));
        w->mnuExportCsv->trigger();
        QVERIFY(tc->msg.status().contains(QStringLiteral("TIM")));
        QVERIFY(readAll(path("ofen.csv")).contains(",3,21.5,"));

        tc->dialogs.paths.enqueue(path("fehlt/ofen.csv"));   // a folder that is not there
        w->mnuExportCsv->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"Export-Datei konnte nicht oder nicht vollständig erstellt werden"});
    }

    void saveAsOntoExistingAsks() {
        openPair("ofen");
        const QByteArray otherValues = "1,5\r\n";
        writeFile(path("ziel.HED"), kHeader + "ziel");
        writeFile(path("ziel.DAT"), otherValues);
        tc->dialogs.paths.enqueue(path("ziel.dat"));
        tc->dialogs.answers.enqueue(MsgResult::Cancel);
        w->mnuStoreAs->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{QString("Die Datei existiert") + "\n\r" + "Soll sie überschrieben werden ?"});
        QCOMPARE(tc->dialogs.boxes[0].buttons, MsgButtons::OkCancel);
        QCOMPARE(readAll(path("ziel.HED")), kHeader + "ziel");
        QCOMPARE(readAll(path("ziel.DAT")), otherValues);
        QCOMPARE(readAll(path("ofen.HED")), kHeader);
        QCOMPARE(readAll(path("ofen.DAT")), kValues);
        QCOMPARE(tc->v.DatName, path("ofen.DAT"));
        QCOMPARE(w->windowTitle(), titleWith(path("ofen.DAT")));

        tc->dialogs.paths.enqueue(path("ziel.dat"));
        w->mnuStoreAs->trigger();   // answered OK
        QCOMPARE(readAll(path("ziel.DAT")), kValues);
        QCOMPARE(readAll(path("ofen.DAT")), kValues);
        QCOMPARE(w->windowTitle(), titleWith(path("ziel.DAT")));
    }

    // Saving a series onto its own values file, by the same name or through a link to it,
    // keeps the values.
    void saveAsOntoItself_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("link");   // "sym", "hard" or ""
        QTest::newRow("same path") << QString("ofen.DAT") << QString();
        QTest::newRow("same path, other extension case") << QString("ofen.dat") << QString();
        QTest::newRow("symbolic link") << QString("link.DAT") << QString("sym");
        QTest::newRow("hard link") << QString("hart.DAT") << QString("hard");
        QTest::newRow("through a folder link") << QString("ordner/ofen.DAT") << QString("dir");
    }
    void saveAsOntoItself() {
        QFETCH(QString, chosen);
        QFETCH(QString, link);
        openPair("ofen");
        if (link == "sym") QVERIFY(QFile::link(path("ofen.DAT"), path(chosen)));
        if (link == "hard") QCOMPARE(::link(QFile::encodeName(path("ofen.DAT")).constData(), QFile::encodeName(path(chosen)).constData()), 0);
        if (link == "dir") QVERIFY(QFile::link(dir->path(), path("ordner")));
        const auto inode = [](const QString& p) {
            struct stat st {};
            return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t before = inode(path("ofen.DAT"));
        tc->dialogs.paths.enqueue(path(chosen));
        w->mnuStoreAs->trigger();   // the question is answered OK
        // The values file is left as it is, not replaced by a copy of itself.
        QCOMPARE(inode(path("ofen.DAT")), before);
        QCOMPARE(tc->dialogs.texts(), QStringList{QString("Die Datei existiert") + "\n\r" + "Soll sie überschrieben werden ?"});
        const QString dat = datOf(path(chosen));
        QCOMPARE(readAll(path("ofen.DAT")), kValues);
        QCOMPARE(readAll(dat), kValues);
        QCOMPARE(inode(dat), before);
        QVERIFY(tc->v.DateiOffen);
        QCOMPARE(tc->v.DatName, dat);
        QCOMPARE(w->windowTitle(), titleWith(dat));
        if (link == "sym") QVERIFY(QFileInfo(path(chosen)).isSymLink());
    }

    void saveAsFailures() {
        openPair("ofen");
        tc->dialogs.paths.enqueue("x.");
        w->mnuStoreAs->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"Dateiname fehlerhaft"});

        // The values file cannot be read: an existing target keeps its content.
        tc->dialogs.boxes.clear();
        QVERIFY(QFile::remove(path("ofen.DAT")));
        QVERIFY(QDir(dir->path()).mkdir("ofen.DAT"));
        writeFile(path("ziel.DAT"), "1,5\r\n");
        tc->dialogs.paths.enqueue(path("ziel.dat"));
        w->mnuStoreAs->trigger();
        QCOMPARE(tc->dialogs.boxes.size(), 2);
        QCOMPARE(tc->dialogs.boxes[1].text, QString("Fehler beim Speichern der .DAT Datei"));
        QCOMPARE(readAll(path("ziel.DAT")), QByteArray("1,5\r\n"));
        QCOMPARE(QDir(dir->path()).entryList({"ziel*"}, QDir::Files | QDir::Hidden), QStringList{"ziel.DAT"});
        QVERIFY(!QFile::exists(path("ziel.HED")));
        QCOMPARE(tc->v.DatName, path("ofen.DAT"));
        QCOMPARE(tc->v.BasisName, path("ofen."));

        // Values file missing: nothing is created.
        tc->dialogs.boxes.clear();
        QVERIFY(QDir(dir->path()).rmdir("ofen.DAT"));
        tc->dialogs.paths.enqueue(path("neu.dat"));
        w->mnuStoreAs->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"Fehler beim Speichern der .DAT Datei"});
        QVERIFY(!QFile::exists(path("neu.DAT")));
        QVERIFY(!QFile::exists(path("neu.HED")));
        QCOMPARE(w->windowTitle(), titleWith(path("ofen.DAT")));
    }

    void saveAsHeaderNotWritten() {
        openPair("ofen");
        parts->files.hedFails = true;
        tc->dialogs.paths.enqueue(path("neu.dat"));
        w->mnuStoreAs->trigger();
        QCOMPARE(tc->dialogs.texts(), QStringList{"Fehler beim Speichern der .HED Datei"});
        // The old pair stays the open series, with matching names.
        QCOMPARE(tc->v.BasisName, path("ofen."));
        QCOMPARE(tc->v.DatName, path("ofen.DAT"));
        QCOMPARE(w->windowTitle(), titleWith(path("ofen.DAT")));
    }

private:
    static QString datOf(const QString& chosen) {
        const int dot = chosen.lastIndexOf('.');
        return chosen.left(dot + 1) + "DAT";
    }
};

QTEST_MAIN(TstFileCmd)
#include "tst_filecmd.moc"
