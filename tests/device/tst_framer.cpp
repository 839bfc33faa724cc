// Assembling records from characters: start at "T", CR and LF rules, overflow after 21
// characters; the same bytes in any chunking; valid records hidden in a million random bytes.
#include "device/core/RecordFramer.h"
#include "device/core/RecordParser.h"

#include <QtTest>
#include <random>

namespace {
QList<QByteArray> frame(const QByteArray& bytes) {
    RecordFramer f;
    QList<QByteArray> out;
    f.feed(bytes.constData(), bytes.size(), [&](const QByteArray& r) { out << r; });
    return out;
}
}  // namespace

class TstFramer : public QObject {
    Q_OBJECT
private slots:
    void streams_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("records");
        using L = QList<QByteArray>;
        QTest::newRow("CR LF") << QByteArray("TEM 23.4 C\r\n") << L{"TEM 23.4 C"};
        QTest::newRow("LF alone") << QByteArray("TEM 23.4 C\nTD2-12.5 C\n") << L{"TEM 23.4 C", "TD2-12.5 C"};
        QTest::newRow("noise before T dropped") << QByteArray("xyTEM 23.4 C\r\n") << L{"TEM 23.4 C"};
        QTest::newRow("CR inside keeps the record") << QByteArray("TEM 2\r3.4 C\r\n") << L{"TEM 23.4 C"};
        QTest::newRow("CR without LF joins records") << QByteArray("TEM 23.4 C\rTEM 24.0 C\r\n") << L{"TEM 23.4 CTEM 24.0 C"};
        QTest::newRow("lone LF gives an empty record") << QByteArray("\n") << L{""};
        QTest::newRow("21 characters kept") << QByteArray("TEM 23.4 C1234567890F\n") << L{"TEM 23.4 C1234567890F"};
        // The 22nd character overflows: record and character are dropped, the LF ends nothing.
        QTest::newRow("22 characters dropped") << QByteArray("TEM 23.4 C1234567890FX\n") << L{""};
        QTest::newRow("restart at next T after overflow")
            << QByteArray("TEM 23.4 C123456789012xxTD1 20.0 C\r\n") << L{"TD1 20.0 C"};
        QTest::newRow("T in the tail of an overlong record") << QByteArray("T12345678901234567890abTEM 5.0 C\n")
                                                              << L{"TEM 5.0 C"};
        QTest::newRow("no line end, no record") << QByteArray("TEM 23.4 C") << L{};
    }
    void streams() {
        QFETCH(QByteArray, bytes);
        QTEST(frame(bytes), "records");
    }

    void bufferNeverExceeds21() {
        RecordFramer f;
        for (int i = 0; i < 100; ++i) {
            f.push(i % 7 == 0 ? 'T' : 'x');
            QVERIFY(f.buffer().size() <= RecordFramer::kMaxLength);
        }
        QVERIFY(!f.buffer().isEmpty());
        QCOMPARE(f.push('\r'), RecordFramer::Step::Pause);
        QVERIFY(!f.buffer().isEmpty());   // CR changes nothing
        QCOMPARE(f.push('\n'), RecordFramer::Step::Record);
        QVERIFY(f.buffer().isEmpty());
    }

    // Every split of the same stream into two chunks, and one byte at a time, yields the same records.
    void splitAtEveryPosition() {
        // The stream holds a NUL byte, so its length comes from the array, not from strlen.
        static const char kStream[] = "zzTEM 23.4 C\r\nTD1 20.0 C\r\nTD2-12.5 F\n\rTE2 1.0 C\r\nTTTTTTTTTTTTTTTTTTTTTTTTT\n"
                                      "TEM1023.5 F\r\nq\x00\xffTE1 99.9 C\r\n";
        const QByteArray stream(kStream, sizeof kStream - 1);
        const QList<QByteArray> whole = frame(stream);
        QCOMPARE(whole.size(), 7);
        for (int cut = 0; cut <= stream.size(); ++cut) {
            RecordFramer f;
            QList<QByteArray> got;
            auto sink = [&](const QByteArray& r) { got << r; };
            f.feed(stream.constData(), cut, sink);
            f.feed(stream.constData() + cut, stream.size() - cut, sink);
            QCOMPARE(got, whole);
        }
        RecordFramer f;
        QList<QByteArray> got;
        for (char c : stream) f.feed(&c, 1, [&](const QByteArray& r) { got << r; });
        QCOMPARE(got, whole);
    }

    // A million random bytes with valid records put where they must be decodable: right
    // after a line feed, or after a line feed and one byte that is not "T". Each of them
    // must come out at its own line feed with its value; nothing else may break the framer.
    void randomNoiseWithRecords() {
        std::mt19937 rng(20261216);
        std::uniform_int_distribution<int> byte(0, 255);
        std::uniform_int_distribution<int> percent(0, 99);
        std::uniform_int_distribution<int> tenths(-9999, 99999);
        const char* kinds[] = {"TEM", "TE1", "TE2", "TD1", "TD2"};

        struct Planted { qsizetype lfAt; QByteArray record; double value; };
        QByteArray stream;
        QList<Planted> planted;
        stream.reserve(1200000);
        while (stream.size() < 1000000) {
            for (int n = percent(rng) + 1; n > 0; --n) stream.append(char(byte(rng)));
            if (percent(rng) < 30) {
                const double value = tenths(rng) / 10.0;
                const QByteArray number = QByteArray::number(value, 'f', 1);
                const QByteArray field = number.size() < 5 ? number.rightJustified(5, ' ') : number;
                const QByteArray rec = QByteArray(kinds[percent(rng) % 5]) + field + ' ' + (percent(rng) < 50 ? 'C' : 'F');
                stream.append('\n');
                if (percent(rng) < 50) {
                    char c;
                    do c = char(byte(rng)); while (c == 'T');
                    stream.append(c);
                }
                stream.append(rec);
                planted.append({stream.size(), rec, value});
                stream.append(percent(rng) < 50 ? QByteArray("\n") : QByteArray("\r\n"));
            }
        }
        RecordFramer f;
        int next = 0, records = 0;
        for (qsizetype i = 0; i < stream.size(); ++i) {
            const auto step = f.push(static_cast<unsigned char>(stream.at(i)));
            QVERIFY(f.buffer().size() <= RecordFramer::kMaxLength);
            if (step != RecordFramer::Step::Record) continue;
            ++records;
            const DecodedRecord r = parseRecord(f.record());
            QVERIFY(f.record().size() <= RecordFramer::kMaxLength);
            QVERIFY(r.wertText.size() <= 6);
            QVERIFY(std::isfinite(r.wert));
            QVERIFY(r.kanal == 0 || r.kanal == 1);
            if (next < planted.size() && i >= planted[next].lfAt) {
                // The first line feed at or after the planted record's end belongs to it.
                QCOMPARE(f.record(), planted[next].record);
                QVERIFY(r.valid());
                QCOMPARE(r.wert, planted[next].value);
                QCOMPARE(r.fahrenheit, planted[next].record.endsWith('F'));
                ++next;
            }
        }
        QCOMPARE(next, planted.size());
        QVERIFY(planted.size() > 5000);
        QVERIFY(records > planted.size());
    }
};

QTEST_GUILESS_MAIN(TstFramer)
#include "tst_framer.moc"
