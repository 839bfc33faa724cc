// The base name of a chosen path, and finding a pair whatever the case of its extensions.
#include "files/core/BaseName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstBaseName : public QObject {
    Q_OBJECT
private slots:
    void base_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("base");
        QTest::newRow("extension") << QString("/home/mess/Ofen1.dat") << QString("/home/mess/Ofen1.");
        QTest::newRow("capital extension") << QString("/home/mess/Ofen1.DAT") << QString("/home/mess/Ofen1.");
        QTest::newRow("no extension") << QString("/home/mess/Ofen1") << QString("/home/mess/Ofen1.");
        QTest::newRow("dot in a folder") << QString("/home/first.last/ofen") << QString("/home/first.last/ofen.");
        QTest::newRow("dot in a folder and name") << QString("/home/u/.local/ofen.dat") << QString("/home/u/.local/ofen.");
        QTest::newRow("last dot of the name") << QString("/d/ofen.2024.dat") << QString("/d/ofen.2024.");
        QTest::newRow("hidden name without extension") << QString("/d/.ofen") << QString("/d/.ofen.");
        QTest::newRow("hidden name with extension") << QString("/d/.ofen.dat") << QString("/d/.ofen.");
        QTest::newRow("trailing dot") << QString("/d/ofen.") << QString("/d/ofen.");
        QTest::newRow("relative") << QString("ofen.hed") << QString("ofen.");
        QTest::newRow("three characters") << QString("a.b") << QString("a.");
        QTest::newRow("two characters are no path") << QString("ab") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void base() {
        QFETCH(QString, path);
        QFETCH(QString, base);
        QCOMPARE(BaseName::Base(path), base);
        QCOMPARE(BaseName::IsPath(path), !base.isEmpty());
    }

    void names() {
        QCOMPARE(BaseName::HedPath("/d/ofen."), QString("/d/ofen.HED"));
        QCOMPARE(BaseName::DatPath("/d/ofen."), QString("/d/ofen.DAT"));
        QCOMPARE(BaseName::TabPath("/d/ofen."), QString("/d/ofen.TAB"));
    }

    // Each row: files present in the folder, the extension looked for, the file found.
    void find_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("found");
        QTest::newRow("capitals") << QStringList{"ofen.HED"} << QString("HED") << QString("ofen.HED");
        QTest::newRow("small letters") << QStringList{"ofen.hed", "ofen.dat"} << QString("DAT") << QString("ofen.dat");
        QTest::newRow("mixed") << QStringList{"ofen.Hed"} << QString("HED") << QString("ofen.Hed");
        QTest::newRow("capitals preferred") << QStringList{"ofen.hed", "ofen.HED"} << QString("HED") << QString("ofen.HED");
        QTest::newRow("name case counts") << QStringList{"OFEN.HED"} << QString("HED") << QString();
        QTest::newRow("longer name is another file") << QStringList{"ofen.hedx", "xofen.hed"} << QString("HED") << QString();
        QTest::newRow("missing") << QStringList{"ofen.DAT"} << QString("HED") << QString();
    }
    void find() {
        QFETCH(QStringList, files);
        QFETCH(QString, ext);
        QFETCH(QString, found);
        QTemporaryDir dir;
        for (const QString& f : files) {
            QFile file(dir.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString base = dir.filePath(QStringLiteral("ofen."));
        QCOMPARE(BaseName::Find(base, ext), found.isEmpty() ? QString() : dir.filePath(found));
    }

    void findInFolderWithDot() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("first.last")));
        const QString folder = dir.filePath(QStringLiteral("first.last"));
        QFile file(folder + QStringLiteral("/ofen.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString base = BaseName::Base(folder + QStringLiteral("/ofen.DAT"));
        QCOMPARE(BaseName::Find(base, QStringLiteral("DAT")), folder + QStringLiteral("/ofen.dat"));
    }
};

QTEST_GUILESS_MAIN(TstBaseName)
#include "tst_basename.moc"
