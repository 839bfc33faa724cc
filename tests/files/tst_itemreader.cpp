// The item reader of the series and export files: one table per kind of item.
#include "files/core/ItemReader.h"

#include <QtTest>

// Feeds ItemReader short byte strings, and once a real file, and checks which items come out and
// where reading stops. Each _data method fills a table, and Qt Test runs the method of the same
// name once per row, where QFETCH finds a column by its name, so both spellings must agree. A
// reader moves on through its data from call to call, so the expected values of a row stand in the
// order of the items in its bytes.
class TstItemReader : public QObject {
    Q_OBJECT
private slots:
    void numbers_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<double>>("values");  // every item read as a number
        // True in each row: once the listed values are read, the next read must fail, because the
        // data has run out or because the next item is no number.
        QTest::addColumn<bool>("lastFails");         // the read after these values fails
        QTest::newRow("crlf lines") << QByteArray("-2500\r\n01000\r\n-00500\r\n") << QList<double>{-2500, 1000, -500} << true;
        QTest::newRow("lf alone") << QByteArray("1\n2\n") << QList<double>{1, 2} << true;
        QTest::newRow("record") << QByteArray("1,-3.5\r\n0,20.5\r\n") << QList<double>{1, -3.5, 0, 20.5} << true;
        QTest::newRow("blanks skipped") << QByteArray("  7 , 8\r\n") << QList<double>{7, 8} << true;
        QTest::newRow("blank ends number") << QByteArray("1 2\r\n") << QList<double>{1, 2} << true;
        // The line end alone makes an item worth 0, but the line end after 5 adds no further item,
        // since the read after 5 must fail.
        QTest::newRow("empty line is 0") << QByteArray("\r\n5\r\n") << QList<double>{0, 5} << true;
        QTest::newRow("empty item is 0") << QByteArray(",4\r\n") << QList<double>{0, 4} << true;
        QTest::newRow("no final line end") << QByteArray("3") << QList<double>{3} << true;
        QTest::newRow("point first") << QByteArray(".5\r\n-.5\r\n") << QList<double>{0.5, -0.5} << true;
        QTest::newRow("exponent") << QByteArray("1.5E3\r\n") << QList<double>{1500} << true;
        QTest::newRow("regional comma splits") << QByteArray("25,5\r\n") << QList<double>{25, 5} << true;
        QTest::newRow("text fails") << QByteArray("12\r\nabc\r\n") << QList<double>{12} << true;
        QTest::newRow("trailing letters fail") << QByteArray("12abc\r\n") << QList<double>{} << true;
        QTest::newRow("minus alone fails") << QByteArray("-\r\n") << QList<double>{} << true;
        QTest::newRow("quoted number fails") << QByteArray("\"5\"\r\n") << QList<double>{} << true;
        QTest::newRow("empty data fails") << QByteArray() << QList<double>{} << true;
    }
    void numbers() {
        QFETCH(QByteArray, data);
        QFETCH(QList<double>, values);
        QFETCH(bool, lastFails);
        ItemReader r(data);
        for (double expected : values) {
            // The start value occurs in no row, so a read that returned true without setting d
            // would fail the comparison.
            double d = -1;
            QVERIFY(r.readNumber(d));
            QCOMPARE(d, expected);
        }
        double d = 0;
        QCOMPARE(!r.readNumber(d), lastFails);
    }

    void texts_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("items");  // read as texts until a read fails
        QTest::newRow("plain line") << QByteArray("Ofen 1\r\n") << QStringList{"Ofen 1"};
        QTest::newRow("comma splits, blank skipped") << QByteArray("a, b\r\n") << QStringList{"a", "b"};
        QTest::newRow("empty lines") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
        QTest::newRow("quoted keeps comma") << QByteArray("\"a, b\"\r\nc\r\n") << QStringList{"a, b", "c"};
        // The closing quote ends the text; what follows it up to the comma is dropped, so the next
        // item is y.
        QTest::newRow("rest after quote skipped") << QByteArray("\"x.exe\" /a, y\r\n") << QStringList{"x.exe", "y"};
        QTest::newRow("open quote ends at line end") << QByteArray("\"abc\r\nd\r\n") << QStringList{"abc", "d"};
        QTest::newRow("comma at line end") << QByteArray("a,\r\n") << QStringList{"a", ""};
        QTest::newRow("no final line end") << QByteArray("last") << QStringList{"last"};
        // The literal is split before the e because a hex escape takes in every hex digit that
        // follows it. Byte 0x80 is the euro sign in cp1252 but not in Latin-1.
        QTest::newRow("cp1252 umlauts") << QByteArray("Gr\xf6\xdf" "e \x80\r\n") << QStringList{QString::fromUtf8("Größe €")};
        QTest::newRow("nothing") << QByteArray() << QStringList{};
    }
    void texts() {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, items);
        ItemReader r(data);
        QStringList got;
        QString t;
        while (r.readText(t)) got << t;
        QCOMPARE(got, items);
        QVERIFY(r.atEnd());
    }

    void int16Range() {
        ItemReader r("32767,32768,-32768,2.5\r\n");
        int i = 0;
        QVERIFY(r.readInt16(i));
        QCOMPARE(i, 32767);
        // The refused 32768 is still used up: the next call gets -32768, so a caller can't read
        // the item again in another way.
        QVERIFY(!r.readInt16(i));
        QVERIFY(r.readInt16(i));
        QCOMPARE(i, -32768);
        QVERIFY(r.readInt16(i));
        QCOMPARE(i, 2);  // halves to even
    }

    void openFile() {
        ItemReader r;
        QVERIFY(!r.openFile(QStringLiteral("/nonexistent/x.DAT")));
        QVERIFY(r.atEnd());
        QTemporaryDir dir;
        const QString path = dir.filePath("a.DAT");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("0,1.5\r\n-1\r\n");
        // Closing writes out the buffered bytes; before that openFile could find the file still
        // empty.
        f.close();
        QVERIFY(r.openFile(path));
        double d = 0;
        QVERIFY(r.readNumber(d) && d == 0);
        QVERIFY(r.readNumber(d) && d == 1.5);
        QVERIFY(r.readNumber(d) && d == -1);
        QVERIFY(r.atEnd());
    }
};

QTEST_APPLESS_MAIN(TstItemReader)
#include "tst_itemreader.moc"
