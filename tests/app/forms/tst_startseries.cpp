// "tkv MESSREIHE": the whole program over the doubles opens the series named on its
// command line after start-up with the same outcome, the same messages and the same
// window as "Datei / Öffnen" of the same file, good series and bad ones alike.
#include "app/core/ProgramOptions.h"
#include "app/forms/Program.h"
#include "doubles/TestContext.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A one-channel series: its header (the current layout) and three values.
const QByteArray kHeader =
    "-2500\r\n01000\r\n-00500\r\n00010\r\n00003\r\n"
    "00100\r\n0\r\n00100\r\n0\r\n0\r\n0\r\n0\r\n\r\n"
    "-02000\r\n1\r\n-02000\r\n1\r\n0\r\n0\r\n0\r\n\r\n"
    "-02000\r\n1\r\n-02000\r\n1\r\n0\r\n0\r\n0\r\n\r\n"
    "-1\r\n1\r\n15\r\n03\r\n2002\r\n08\r\n05\r\nOfen 1\r\n";
const QByteArray kValues = "0,20.5\r\n0,21\r\n0,21.5\r\n";

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The program at its start, ready for a series.
struct ProgramRun {
    TestContext t;
    std::unique_ptr<Program> p;
    ProgramRun() {
        t.settings.values[QStringLiteral("Allgemein|Aktiv")] = QStringLiteral("QX9100/9200");
        p = std::make_unique<Program>(t.ctx);
    }
    // What a user sees and what the series state holds afterwards.
    QStringList image() {
        QStringList b{p->w.windowTitle(), t.v.DateiOffen ? QStringLiteral("offen") : QStringLiteral("zu"), t.v.BasisName,
                      t.v.DatName, t.v.HedName, QString::number(t.v.MessZaehler),
                      t.settings.read(Settings::General, Settings::LastFolder, QString())};
        for (const ShownBox& box : t.dialogs.boxes) b << QStringLiteral("%1|%2|%3").arg(int(box.icon)).arg(box.title, box.text);
        return b;
    }
};

}  // namespace

class TstStartSeries : public QObject {
    Q_OBJECT
private slots:
    void likeFileOpen_data() {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("message");   // a text among the boxes shown ("" none)
        QTest::newRow("Kopfdatei") << "Ofen1.HED" << true << "";
        QTest::newRow("Messwertdatei") << "Ofen1.DAT" << true << "";
        QTest::newRow("Basisname") << "Ofen1" << true << "";
        QTest::newRow("Endungen klein") << "ofen2.hed" << true << "";
        QTest::newRow("Basisname, Endungen klein") << "ofen2" << true << "";
        QTest::newRow("fehlt") << "fehlt.HED" << false << "unbekanntes Datenformat";
        QTest::newRow("leerer Kopf") << "leer.HED" << false << "Die Datei ist leer: ";
        QTest::newRow("fremder Kopf") << "fremd.HED" << false << "unbekanntes Datenformat";
    }
    void likeFileOpen() {
        QFETCH(QString, arg);
        QFETCH(bool, open);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QDir d(dir.path());
        writeFile(d.filePath("Ofen1.HED"), kHeader);
        writeFile(d.filePath("Ofen1.DAT"), kValues);
        writeFile(d.filePath("ofen2.hed"), kHeader);
        writeFile(d.filePath("ofen2.dat"), kValues);
        writeFile(d.filePath("leer.HED"), {});
        writeFile(d.filePath("leer.DAT"), kValues);
        writeFile(d.filePath("fremd.HED"), "<html>\r\n");
        writeFile(d.filePath("fremd.DAT"), kValues);

        const ProgramOptionsResult options = ParseProgramOptions({arg}, dir.path());
        QVERIFY(options.ok());
        ProgramRun commandLine;
        commandLine.p->launch(QStringLiteral(TKV_BIN_DIR), options.opt);
        QVERIFY(commandLine.t.dialogs.boxes.isEmpty() && !commandLine.t.v.DateiOffen);     // not before start-up
        QTRY_VERIFY(commandLine.t.v.DateiOffen || !commandLine.t.dialogs.boxes.isEmpty());
        QVERIFY(commandLine.t.dialogs.fileDialogs.isEmpty());

        ProgramRun menu;
        menu.p->launch(QStringLiteral(TKV_BIN_DIR));
        menu.t.dialogs.paths.enqueue(options.opt.series);
        menu.p->w.mnuOpen->trigger();

        QCOMPARE(commandLine.image(), menu.image());
        QCOMPARE(commandLine.t.v.DateiOffen, open);
        if (open) {
            QCOMPARE(commandLine.t.v.MessZaehler, 3.0);
            QVERIFY(commandLine.p->w.windowTitle().endsWith(QLatin1Char('[') + commandLine.t.v.DatName + QLatin1Char(']')));
            QVERIFY(commandLine.t.dialogs.boxes.isEmpty());
        } else {
            QVERIFY2(commandLine.t.dialogs.texts().join('\n').contains(message),
                     qPrintable(commandLine.t.dialogs.texts().join('\n')));
        }
    }
};

QTEST_MAIN(TstStartSeries)
#include "tst_startseries.moc"
