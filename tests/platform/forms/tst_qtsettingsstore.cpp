/*
 * Checks a settings store that keeps section/key/value texts in an INI file, both at the default
 * per-user location and at a path given to the constructor. Most tests write through one store
 * object and read back through a second one on the same path, or lay down raw bytes first and let
 * the store parse them. Failures show up in two ways: the return value of write and errorText,
 * which is empty after success. The tests share one temporary folder but use different file names
 * in it, so they do not depend on each other's order.
 */
#include "platform/qt/QtSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// A file that cannot be opened gives empty bytes, so the content checks on it fail instead of
// passing unnoticed.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class TstQtSettingsStore : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    // Holds the files of all tests that name their path; the folder is deleted together with the
    // test object.
    QTemporaryDir dir;

private slots:
    void initTestCase() {
        // Must precede the first QSettings of the process: the user path is taken once.
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    }

    void theUserStoreLivesUnderTheApplicationName() {
        QtSettingsStore store;
        // The store without a path resolves to folder and file of the same name under the
        // redirected configuration folder, so the user's real settings stay untouched.
        QCOMPARE(store.fileName(), home.filePath(QStringLiteral("TKV32/TKV32.ini")));
        QVERIFY(store.write(QStringLiteral("Allgemein"), QStringLiteral("TimeOut"), QStringLiteral(" 2000")));
        QVERIFY(QFile::exists(store.fileName()));
        QCOMPARE(QtSettingsStore().read(QStringLiteral("Allgemein"), QStringLiteral("TimeOut"), QStringLiteral("x")),
                 QStringLiteral(" 2000"));
    }

    // All rows write into the same roundtrip.ini, so the file grows from row to row. Each section
    // and key pair occurs once, which means no row reads a value left by another.
    void roundTrip_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The leading blank is part of the value and has to survive; INI parsing drops it unless
        // the value is quoted.
        QTest::newRow("number with blank") << "Allgemein" << "TimeOut" << " 2000";
        QTest::newRow("type label") << "Allgemein" << "Aktiv" << "QX9100/9200";
        QTest::newRow("slash section 1") << "QX9100/9200" << "ComPort" << " 2";
        QTest::newRow("slash section 2") << "QX8100/8200" << "ComPort" << " 5";
        // QSettings takes unquoted commas in an INI value as list separators, yet this has to come
        // back as one text.
        QTest::newRow("line settings") << "QX9100/9200" << "Settings" << "1200,N,8,1";
        QTest::newRow("umlaut section") << "sonstiges Messgerät" << "RTS" << "-1";
        QTest::newRow("section 0") << "0" << "Handshake" << " 0";
        // A stored empty text differs from an absent key: the read must give the empty text, not
        // "<default>".
        QTest::newRow("empty") << "sonstiges Messgerät" << "Settings" << "";
        // These characters have a meaning of their own in the file: QSettings marks encoded values
        // with a leading @, quotes enclose a value and a semicolon can start a comment.
        QTest::newRow("quote and at") << "x" << "y" << "@a \"b\" ; c";
    }
    void roundTrip() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString path = dir.filePath(QStringLiteral("roundtrip.ini"));
        QtSettingsStore writer(path);
        QVERIFY(writer.write(section, key, value));
        QVERIFY(writer.errorText().isEmpty());
        QtSettingsStore reader(path);
        QCOMPARE(reader.read(section, key, QStringLiteral("<default>")), value);
        QVERIFY(reader.errorText().isEmpty());
    }

    void slashSectionsStayApartAndAreStoredAsNestedGroups() {
        const QString path = dir.filePath(QStringLiteral("slash.ini"));
        QtSettingsStore store(path);
        QVERIFY(store.write(QStringLiteral("QX9100/9200"), QStringLiteral("ComPort"), QStringLiteral(" 2")));
        QVERIFY(store.write(QStringLiteral("QX8100/8200"), QStringLiteral("ComPort"), QStringLiteral(" 3")));
        // QX9100 is also the first part of QX9100/9200. Both land in the group [QX9100], one as
        // ComPort and the other as 9200\ComPort, so the values 4 and 2 must not overwrite each
        // other.
        QVERIFY(store.write(QStringLiteral("QX9100"), QStringLiteral("ComPort"), QStringLiteral(" 4")));
        const QByteArray text = readFile(path);
        QVERIFY2(text.contains("[QX9100]"), text.constData());
        // The backslash is how QSettings writes a nested group inside a key, and the quotes keep
        // the blank before the 2.
        QVERIFY2(text.contains("9200\\ComPort=\" 2\""), text.constData());
        QVERIFY2(text.contains("8200\\ComPort=\" 3\""), text.constData());
        QtSettingsStore fresh(path);
        QCOMPARE(fresh.read(QStringLiteral("QX9100/9200"), QStringLiteral("ComPort"), QString()), QStringLiteral(" 2"));
        QCOMPARE(fresh.read(QStringLiteral("QX8100/8200"), QStringLiteral("ComPort"), QString()), QStringLiteral(" 3"));
        QCOMPARE(fresh.read(QStringLiteral("QX9100"), QStringLiteral("ComPort"), QString()), QStringLiteral(" 4"));
    }

    void aHandWrittenFileReads() {
        const QString path = dir.filePath(QStringLiteral("hand.ini"));
        // Here the slash stands directly in the section header, unlike the nested form the store
        // writes; both must answer to the same section name. The umlaut is given as its two UTF-8
        // bytes.
        writeFile(path,
                  "[Allgemein]\nAktiv=QX9100/9200\n\n[Schnittstellen]\nCom1=/dev/pts/3\n\n"
                  "[QX9100/9200]\nComPort= 3\nSettings=1200,N,8,1\n\n"
                  "[sonstiges Messger\xc3\xa4t]\nRTS=-1\n");
        QtSettingsStore store(path);
        auto check = [&] {
            QCOMPARE(store.read(QStringLiteral("Allgemein"), QStringLiteral("Aktiv"), QString()), QStringLiteral("QX9100/9200"));
            QCOMPARE(store.read(QStringLiteral("Schnittstellen"), QStringLiteral("Com1"), QString()), QStringLiteral("/dev/pts/3"));
            // Without quotes the blank after the equals sign is lost, so " 3" in the file reads as
            // "3".
            QCOMPARE(store.read(QStringLiteral("QX9100/9200"), QStringLiteral("ComPort"), QString()), QStringLiteral("3"));
            QCOMPARE(store.read(QStringLiteral("QX9100/9200"), QStringLiteral("Settings"), QString()), QStringLiteral("1200,N,8,1"));
            QCOMPARE(store.read(QStringLiteral("sonstiges Messgerät"), QStringLiteral("RTS"), QString()), QStringLiteral("-1"));
            // RTS exists only in another section, so the default is returned.
            QCOMPARE(store.read(QStringLiteral("QX9100/9200"), QStringLiteral("RTS"), QStringLiteral("0")), QStringLiteral("0"));
            QVERIFY(store.errorText().isEmpty());
        };
        check();
        // A write rewrites the file in the store's own form; everything still reads the same.
        QVERIFY(store.write(QStringLiteral("Allgemein"), QStringLiteral("TimeOut"), QStringLiteral(" 2000")));
        check();
    }

    void aMissingFileGivesTheDefaults() {
        QtSettingsStore store(dir.filePath(QStringLiteral("nothing-here.ini")));
        QCOMPARE(store.read(QStringLiteral("Allgemein"), QStringLiteral("Aktiv"), QStringLiteral("kein")), QStringLiteral("kein"));
        // A file that does not exist yet counts as empty, not as an error.
        QVERIFY(store.errorText().isEmpty());
    }

    void failuresAreDescribed() {
        // The store's file is a folder: nothing can be read or written.
        const QString folder = dir.filePath(QStringLiteral("folder.ini"));
        QVERIFY(QDir().mkpath(folder));
        QtSettingsStore blocked(folder);
        QCOMPARE(blocked.read(QStringLiteral("Allgemein"), QStringLiteral("Aktiv"), QStringLiteral("kein")), QStringLiteral("kein"));
        QVERIFY(blocked.errorText().contains(folder));
        QVERIFY(!blocked.write(QStringLiteral("Allgemein"), QStringLiteral("Aktiv"), QStringLiteral("0")));
        QVERIFY(blocked.errorText().contains(folder));

        // Its folder cannot be created: writing fails.
        const QString plainFile = dir.filePath(QStringLiteral("plain"));
        // A plain file stands where the path needs a folder, so creating that folder must fail.
        writeFile(plainFile, "x");
        QtSettingsStore noFolder(plainFile + QStringLiteral("/TKV32.ini"));
        QVERIFY(!noFolder.write(QStringLiteral("Allgemein"), QStringLiteral("Aktiv"), QStringLiteral("0")));
        QVERIFY(!noFolder.errorText().isEmpty());

        // A damaged file is reported on reading, and the next write repairs it.
        const QString damaged = dir.filePath(QStringLiteral("damaged.ini"));
        // The section header lacks its closing bracket, which makes the file malformed.
        writeFile(damaged, "[Allgemein\nAktiv=1\n");
        QtSettingsStore store(damaged);
        // The value read is of no interest here, only the error text the read leaves behind.
        store.read(QStringLiteral("Allgemein"), QStringLiteral("Aktiv"), QString());
        QVERIFY(!store.errorText().isEmpty());
        QVERIFY(store.write(QStringLiteral("Allgemein"), QStringLiteral("Aktiv"), QStringLiteral("QX8100/8200")));
        QCOMPARE(store.read(QStringLiteral("Allgemein"), QStringLiteral("Aktiv"), QString()), QStringLiteral("QX8100/8200"));
        // The earlier format error must not linger once a write and a read have succeeded.
        QVERIFY(store.errorText().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstQtSettingsStore)
#include "tst_qtsettingsstore.moc"
