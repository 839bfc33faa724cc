// Where the file dialogs of the Datei commands start: the open series' folder, else the
// last folder used, else the documents folder, else home; never the program's own folder.
#include "files/core/FileCommands.h"

#include <QSet>
#include <QtTest>

class TstStartOrdner : public QObject {
    Q_OBJECT
private slots:
    void startOrdner_data() {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("letzter");
        QTest::addColumn<QString>("dokumente");
        QTest::addColumn<QStringList>("ordner");   // folders that exist
        QTest::addColumn<QString>("start");
        const QStringList alle{"/home/u/messungen", "/home/u/archiv", "/home/u/Dokumente", "/home/u", "/opt/tkv"};
        QTest::newRow("series open") << "/home/u/messungen/ofen.DAT" << "/home/u/archiv" << "/home/u/Dokumente" << alle
                                     << "/home/u/messungen";
        QTest::newRow("no series: last folder") << "" << "/home/u/archiv" << "/home/u/Dokumente" << alle << "/home/u/archiv";
        QTest::newRow("nothing kept: documents") << "" << "" << "/home/u/Dokumente" << alle << "/home/u/Dokumente";
        QTest::newRow("series folder gone") << "/mnt/stick/ofen.DAT" << "/home/u/archiv" << "/home/u/Dokumente" << alle
                                            << "/home/u/archiv";
        QTest::newRow("last folder gone") << "" << "/mnt/stick" << "/home/u/Dokumente" << alle << "/home/u/Dokumente";
        QTest::newRow("no documents folder: home") << "" << "" << "/home/u/Dokumente" << QStringList{"/home/u", "/opt/tkv"}
                                                   << "/home/u";
        QTest::newRow("last folder is the program's") << "" << "/opt/tkv/" << "/home/u/Dokumente" << alle << "/home/u/Dokumente";
        QTest::newRow("series in the program's folder") << "/opt/tkv/demo.DAT" << "" << "" << alle << "/home/u";
        QTest::newRow("kept folder written untidy") << "" << "/home/u/./archiv/" << "" << alle << "/home/u/archiv";
    }
    void startOrdner() {
        QFETCH(QString, serie);
        QFETCH(QString, letzter);
        QFETCH(QString, dokumente);
        QFETCH(QStringList, ordner);
        QFETCH(QString, start);
        const QSet<QString> vorhanden(ordner.begin(), ordner.end());
        const StartOrte orte{serie, letzter, dokumente, QStringLiteral("/home/u"), QStringLiteral("/opt/tkv")};
        QCOMPARE(StartOrdner(orte, [&](const QString& o) { return vorhanden.contains(o); }), start);
    }
};

QTEST_GUILESS_MAIN(TstStartOrdner)
#include "tst_startordner.moc"
