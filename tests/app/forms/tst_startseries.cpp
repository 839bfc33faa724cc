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
const QByteArray kKopf =
    "-2500\r\n01000\r\n-00500\r\n00010\r\n00003\r\n"
    "00100\r\n0\r\n00100\r\n0\r\n0\r\n0\r\n0\r\n\r\n"
    "-02000\r\n1\r\n-02000\r\n1\r\n0\r\n0\r\n0\r\n\r\n"
    "-02000\r\n1\r\n-02000\r\n1\r\n0\r\n0\r\n0\r\n\r\n"
    "-1\r\n1\r\n15\r\n03\r\n2002\r\n08\r\n05\r\nOfen 1\r\n";
const QByteArray kWerte = "0,20.5\r\n0,21\r\n0,21.5\r\n";

void schreibe(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The program at its start, ready for a series.
struct Lauf {
    TestContext t;
    std::unique_ptr<Program> p;
    Lauf() {
        t.settings.values[QStringLiteral("Allgemein|Aktiv")] = QStringLiteral("QX9100/9200");
        p = std::make_unique<Program>(t.ctx);
    }
    // What a user sees and what the series state holds afterwards.
    QStringList bild() {
        QStringList b{p->w.windowTitle(), t.v.DateiOffen ? QStringLiteral("offen") : QStringLiteral("zu"), t.v.BasisName,
                      t.v.DatName, t.v.HedName, QString::number(t.v.MessZaehler),
                      t.settings.read(Settings::Allgemein, Settings::LetzterOrdner, QString())};
        for (const ShownBox& box : t.dialogs.boxes) b << QStringLiteral("%1|%2|%3").arg(int(box.icon)).arg(box.title, box.text);
        return b;
    }
};

}  // namespace

class TstStartSeries : public QObject {
    Q_OBJECT
private slots:
    void wieDateiOeffnen_data() {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<bool>("offen");
        QTest::addColumn<QString>("meldung");   // a text among the boxes shown ("" none)
        QTest::newRow("Kopfdatei") << "Ofen1.HED" << true << "";
        QTest::newRow("Messwertdatei") << "Ofen1.DAT" << true << "";
        QTest::newRow("Basisname") << "Ofen1" << true << "";
        QTest::newRow("Endungen klein") << "ofen2.hed" << true << "";
        QTest::newRow("Basisname, Endungen klein") << "ofen2" << true << "";
        QTest::newRow("fehlt") << "fehlt.HED" << false << "unbekanntes Datenformat";
        QTest::newRow("leerer Kopf") << "leer.HED" << false << "Die Datei ist leer: ";
        QTest::newRow("fremder Kopf") << "fremd.HED" << false << "unbekanntes Datenformat";
    }
    void wieDateiOeffnen() {
        QFETCH(QString, arg);
        QFETCH(bool, offen);
        QFETCH(QString, meldung);
        QTemporaryDir dir;
        const QDir d(dir.path());
        schreibe(d.filePath("Ofen1.HED"), kKopf);
        schreibe(d.filePath("Ofen1.DAT"), kWerte);
        schreibe(d.filePath("ofen2.hed"), kKopf);
        schreibe(d.filePath("ofen2.dat"), kWerte);
        schreibe(d.filePath("leer.HED"), {});
        schreibe(d.filePath("leer.DAT"), kWerte);
        schreibe(d.filePath("fremd.HED"), "<html>\r\n");
        schreibe(d.filePath("fremd.DAT"), kWerte);

        const ProgramOptionsResult optionen = ParseProgramOptions({arg}, dir.path());
        QVERIFY(optionen.ok());
        Lauf befehlszeile;
        befehlszeile.p->launch(QStringLiteral(TKV_BIN_DIR), optionen.opt);
        QVERIFY(befehlszeile.t.dialogs.boxes.isEmpty() && !befehlszeile.t.v.DateiOffen);   // not before start-up
        QTRY_VERIFY(befehlszeile.t.v.DateiOffen || !befehlszeile.t.dialogs.boxes.isEmpty());
        QVERIFY(befehlszeile.t.dialogs.fileDialogs.isEmpty());

        Lauf menue;
        menue.p->launch(QStringLiteral(TKV_BIN_DIR));
        menue.t.dialogs.paths.enqueue(optionen.opt.serie);
        menue.p->w.mnuOpen->trigger();

        QCOMPARE(befehlszeile.bild(), menue.bild());
        QCOMPARE(befehlszeile.t.v.DateiOffen, offen);
        if (offen) {
            QCOMPARE(befehlszeile.t.v.MessZaehler, 3.0);
            QVERIFY(befehlszeile.p->w.windowTitle().endsWith(QLatin1Char('[') + befehlszeile.t.v.DatName + QLatin1Char(']')));
            QVERIFY(befehlszeile.t.dialogs.boxes.isEmpty());
        } else {
            QVERIFY2(befehlszeile.t.dialogs.texts().join('\n').contains(meldung),
                     qPrintable(befehlszeile.t.dialogs.texts().join('\n')));
        }
    }
};

QTEST_MAIN(TstStartSeries)
#include "tst_startseries.moc"
