// Where the file dialogs of the Datei commands start: the open series' folder, else the
// last folder used, else the documents folder, else home; never the program's own folder.
#include "files/core/FileCommands.h"

#include <QSet>
#include <QtTest>

class TstStartFolder : public QObject {
    Q_OBJECT
private slots:
    void startFolder_data() {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QStringList>("folder");   // folders that exist
        QTest::addColumn<QString>("start");
        const QStringList all{"/home/u/messungen", "/home/u/archiv", "/home/u/Dokumente", "/home/u", "/opt/tkv"};
        QTest::newRow("series open") << "/home/u/messungen/ofen.DAT" << "/home/u/archiv" << "/home/u/Dokumente" << all
                                     << "/home/u/messungen";
        QTest::newRow("no series: last folder") << "" << "/home/u/archiv" << "/home/u/Dokumente" << all << "/home/u/archiv";
        QTest::newRow("nothing kept: documents") << "" << "" << "/home/u/Dokumente" << all << "/home/u/Dokumente";
        QTest::newRow("series folder gone") << "/mnt/stick/ofen.DAT" << "/home/u/archiv" << "/home/u/Dokumente" << all
                                            << "/home/u/archiv";
        QTest::newRow("last folder gone") << "" << "/mnt/stick" << "/home/u/Dokumente" << all << "/home/u/Dokumente";
        QTest::newRow("no documents folder: home") << "" << "" << "/home/u/Dokumente" << QStringList{"/home/u", "/opt/tkv"}
                                                   << "/home/u";
        QTest::newRow("last folder is the program's") << "" << "/opt/tkv/" << "/home/u/Dokumente" << all << "/home/u/Dokumente";
        QTest::newRow("series in the program's folder") << "/opt/tkv/demo.DAT" << "" << "" << all << "/home/u";
        QTest::newRow("kept folder written untidy") << "" << "/home/u/./archiv/" << "" << all << "/home/u/archiv";
    }
    void startFolder() {
        QFETCH(QString, series);
        QFETCH(QString, last);
        QFETCH(QString, documents);
        QFETCH(QStringList, folder);
        QFETCH(QString, start);
        const QSet<QString> present(folder.begin(), folder.end());
        const StartPlaces places{series, last, documents, QStringLiteral("/home/u"), QStringLiteral("/opt/tkv")};
        QCOMPARE(StartFolder(places, [&](const QString& o) { return present.contains(o); }), start);
    }
};

QTEST_GUILESS_MAIN(TstStartFolder)
#include "tst_startordner.moc"
