// Decoding single records: kinds, channel, unit letter, value field width and number.
#include "device/core/RecordParser.h"

#include <QtTest>

Q_DECLARE_METATYPE(RecordKind)

class TstParser : public QObject {
    Q_OBJECT
private slots:
    void records_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<RecordKind>("kind");
        QTest::addColumn<int>("kanal");
        QTest::addColumn<int>("kanalModus");
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<QByteArray>("wertText");
        QTest::addColumn<double>("wert");
        using K = RecordKind;
        QTest::newRow("TEM Celsius") << QByteArray("TEM 23.4 C") << K::TEM << 0 << 1 << false << QByteArray(" 23.4") << 23.4;
        QTest::newRow("TEM six-wide field, F") << QByteArray("TEM1023.5 F") << K::TEM << 0 << 1 << true << QByteArray("1023.5") << 1023.5;
        QTest::newRow("TD channel 2 negative") << QByteArray("TD2-12.5 C") << K::TD << 1 << 2 << false << QByteArray("-12.5") << -12.5;
        QTest::newRow("TD channel 1") << QByteArray("TD1 23.4 C") << K::TD << 0 << 2 << false << QByteArray(" 23.4") << 23.4;
        QTest::newRow("TD other digit is channel 2") << QByteArray("TD7 23.4 C") << K::TD << 1 << 2 << false << QByteArray(" 23.4") << 23.4;
        QTest::newRow("TD sign and three places") << QByteArray("TD1-100.5 F") << K::TD << 0 << 2 << true << QByteArray("-100.5") << -100.5;
        QTest::newRow("TE1") << QByteArray("TE1 20.0 C") << K::TE1 << 0 << 1 << false << QByteArray(" 20.0") << 20.0;
        QTest::newRow("TE2") << QByteArray("TE2 21.5 C") << K::TE2 << 1 << 1 << false << QByteArray(" 21.5") << 21.5;
        QTest::newRow("bare TD") << QByteArray("TD") << K::TD << 1 << 2 << false << QByteArray() << 0.0;
        QTest::newRow("bare TEM") << QByteArray("TEM") << K::TEM << 0 << 1 << false << QByteArray() << 0.0;
        QTest::newRow("short value field") << QByteArray("TEM 23") << K::TEM << 0 << 1 << false << QByteArray(" 23") << 23.0;
        QTest::newRow("field without number") << QByteArray("TEM  abc C") << K::TEM << 0 << 1 << false << QByteArray("  abc") << 0.0;
        QTest::newRow("only a point") << QByteArray("TEM    . C") << K::TEM << 0 << 1 << false << QByteArray("    . ") << 0.0;
        QTest::newRow("blanks inside the number") << QByteArray("TEM 2 3.4 C") << K::TEM << 0 << 1 << false << QByteArray(" 2 3.4") << 23.4;
        QTest::newRow("point early, five wide") << QByteArray("TEM.23.4 C") << K::TEM << 0 << 1 << false << QByteArray(".23.4") << 0.23;
        QTest::newRow("point late, five wide") << QByteArray("TEM12345.6 C") << K::TEM << 0 << 1 << false << QByteArray("12345") << 12345.0;
        QTest::newRow("no blank before unit") << QByteArray("TEM 23.4C") << K::TEM << 0 << 1 << false << QByteArray(" 23.4") << 23.4;
        QTest::newRow("lower-case f is Celsius") << QByteArray("TEM 23.4 f") << K::TEM << 0 << 1 << false << QByteArray(" 23.4") << 23.4;
        QTest::newRow("unit is the last character") << QByteArray("TEM 23.4 Cxxxxxxxxx F") << K::TEM << 0 << 1 << true << QByteArray(" 23.4") << 23.4;
        QTest::newRow("high bytes in field") << QByteArray("TEM\xb0\xff\x80\x01\x7f F") << K::TEM << 0 << 1 << true << QByteArray("\xb0\xff\x80\x01\x7f") << 0.0;
        QTest::newRow("unknown letter") << QByteArray("TX 23.4 C") << K::None << 0 << 0 << false << QByteArray() << 0.0;
        QTest::newRow("TE3") << QByteArray("TE3 23.4 C") << K::None << 0 << 0 << false << QByteArray() << 0.0;
        QTest::newRow("lower-case kind") << QByteArray("tem 23.4 C") << K::None << 0 << 0 << false << QByteArray() << 0.0;
        QTest::newRow("Td") << QByteArray("Td1 23.4 C") << K::None << 0 << 0 << false << QByteArray() << 0.0;
        QTest::newRow("TE alone") << QByteArray("TE") << K::None << 0 << 0 << false << QByteArray() << 0.0;
        QTest::newRow("T alone") << QByteArray("T") << K::None << 0 << 0 << false << QByteArray() << 0.0;
        QTest::newRow("empty") << QByteArray() << K::None << 0 << 0 << false << QByteArray() << 0.0;
    }
    void records() {
        QFETCH(QByteArray, record);
        QFETCH(RecordKind, kind);
        const DecodedRecord r = parseRecord(record);
        QCOMPARE(r.kind, kind);
        QCOMPARE(r.valid(), kind != RecordKind::None);
        if (!r.valid()) return;
        QTEST(r.kanal, "kanal");
        QTEST(r.kanalModus, "kanalModus");
        QTEST(r.fahrenheit, "fahrenheit");
        QTEST(r.wertText, "wertText");
        QTEST(r.wert, "wert");
    }
};

QTEST_GUILESS_MAIN(TstParser)
#include "tst_parser.moc"
