// DecodedRecord and writing number texts, as one table per rule.
#include "base/core/NumText.h"
#include "base/core/DateValue.h"
#include "platform/TextCodec.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TstNumText : public QObject {
    Q_OBJECT
private slots:
    void val_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("minus alone") << "-" << 0.0;
        QTest::newRow("trailing letters") << "12.5abc" << 12.5;
        QTest::newRow("comma stops") << "1,5" << 1.0;
        QTest::newRow("leading blank") << " 2000" << 2000.0;
        QTest::newRow("blanks inside") << " 1 2 3" << 123.0;
        QTest::newRow("negative") << "-1" << -1.0;
        QTest::newRow("sign after blank") << "  -12.5" << -12.5;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("sign twice") << "--5" << 0.0;
        QTest::newRow("record field") << " 23.4" << 23.4;
    }
    void val() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(NumText::Val(text), value);
    }

    void valPunkt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "12,5" << 12.5;
        QTest::newRow("only first comma") << "1,2,5" << 1.2;
        QTest::newRow("point") << "-3.5" << -3.5;
        QTest::newRow("dash") << "-" << 0.0;
    }
    void valPunkt() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(NumText::ValPunkt(text), value);
    }

    void rounding_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("even");
        QTest::addColumn<double>("floor");
        QTest::addColumn<double>("away");
        QTest::newRow("2.5") << 2.5 << 2 << 2.0 << 3.0;
        QTest::newRow("3.5") << 3.5 << 4 << 3.0 << 4.0;
        QTest::newRow("-2.5") << -2.5 << -2 << -3.0 << -3.0;
        QTest::newRow("0.5") << 0.5 << 0 << 0.0 << 1.0;
        QTest::newRow("12.5") << 12.5 << 12 << 12.0 << 13.0;
        QTest::newRow("-0.4") << -0.4 << 0 << -1.0 << -0.0;
        QTest::newRow("101.5 via product") << 1.015 * 100 << 101 << 101.0 << 102.0;
    }
    void rounding() {
        QFETCH(double, x);
        QFETCH(int, even);
        QFETCH(double, floor);
        QFETCH(double, away);
        QCOMPARE(NumText::RoundEven(x), even);
        QCOMPARE(NumText::IntFloor(x), floor);
        QCOMPARE(NumText::RoundHalfAway(x), away);
    }

    // The whole number to even, bit for bit what std::nearbyint gives in the default
    // rounding mode: halves, the sign of a zero, the largest double below a half, the
    // neighbours of 2^52, huge values, the infinities and NaN.
    void nearestEven_data() {
        QTest::addColumn<double>("x");
        const double big = 4503599627370496.0;   // 2^52
        for (double x : {0.5, 1.5, 2.5, -2.5, -0.4, -0.5, 0.0, -0.0, 0.49999999999999994, -0.49999999999999994,
                         1.0000000000000002, 123456.5, big - 0.5, big - 1.5, big, big + 1, -(big - 0.5), 2 * big + 2,
                         1e300, -1e300, 5e-324, std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
            QTest::newRow(qPrintable(QString::number(x, 'g', 17))) << x;
    }
    void nearestEven() {
        QFETCH(double, x);
        const double want = std::nearbyint(x);
        const double got = NumText::NearestEven(x);
        if (std::isnan(want)) {
            QVERIFY(std::isnan(got));
            return;
        }
        QCOMPARE(got, want);
        QCOMPARE(std::signbit(got), std::signbit(want));
    }

    void writing_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("str");
        QTest::newRow("2000") << 2000.0 << "2000" << " 2000";
        QTest::newRow("-1") << -1.0 << "-1" << "-1";
        QTest::newRow("0") << 0.0 << "0" << " 0";
        QTest::newRow("20.5") << 20.5 << "20.5" << " 20.5";
        QTest::newRow("0.5") << 0.5 << "0.5" << " .5";
        QTest::newRow("-0.5") << -0.5 << "-0.5" << "-.5";
        QTest::newRow("0.9") << 0.9 << "0.9" << " .9";
        QTest::newRow("1/3") << 1.0 / 3 << "0.333333333333333" << " .333333333333333";
        QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3" << " .3";
        QTest::newRow("tiny") << 1e-7 << "0.0000001" << " .0000001";
        QTest::newRow("large") << 1e20 << "100000000000000000000" << " 100000000000000000000";
        QTest::newRow("below the 15 digits") << 1e-20 << "0" << " 0";
    }
    void writing() {
        QFETCH(double, x);
        QFETCH(QString, plain);
        QFETCH(QString, str);
        QCOMPARE(NumText::Plain(x), plain);
        QCOMPARE(NumText::Str(x), str);
    }

    void patterns_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("limit x10") << 1000.0 << 5 << "01000";
        QTest::newRow("negative") << -50.0 << 5 << "-00050";
        QTest::newRow("-200 x10") << -2000.0 << 5 << "-02000";
        QTest::newRow("-0.5 x10") << -5.0 << 5 << "-00005";
        QTest::newRow("interval 0.4") << 0.4 << 5 << "00000";
        QTest::newRow("interval 0.5") << 0.5 << 5 << "00001";
        QTest::newRow("interval 2.5") << 2.5 << 5 << "00003";
        QTest::newRow("day") << 5.0 << 2 << "05";
        QTest::newRow("year") << 2002.0 << 4 << "2002";
        QTest::newRow("plain 0") << -1.0 << 1 << "-1";
        QTest::newRow("wider than pattern") << 123456.0 << 5 << "123456";
    }
    void patterns() {
        QFETCH(double, x);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(NumText::Pattern(x, digits), text);
    }

    void regional_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("fixed1");
        QTest::addColumn<QString>("shortest");
        QTest::newRow("de 21.1666") << "de_DE" << 21.1666 << "21,2" << "21,1666";
        QTest::newRow("de 25.5") << "de_DE" << 25.5 << "25,5" << "25,5";
        QTest::newRow("c 0.25 half away") << "C" << 0.25 << "0.3" << "0.25";
        QTest::newRow("c negative") << "C" << -3.45 << "-3.5" << "-3.45";
        QTest::newRow("c big") << "C" << 1150.0 << "1150.0" << "1150";
        QTest::newRow("de 20") << "de_DE" << 20.0 << "20,0" << "20";
        QTest::newRow("c tiny negative") << "C" << -0.04 << "0.0" << "-0.04";
    }
    void regional() {
        QFETCH(QString, locale);
        QFETCH(double, x);
        QFETCH(QString, fixed1);
        QFETCH(QString, shortest);
        const QLocale loc(locale);
        QCOMPARE(NumText::Fixed1(x, loc), fixed1);
        QCOMPARE(NumText::Regional(x, loc), shortest);
        QCOMPARE(NumText::ValRegional(NumText::Regional(x, loc), loc), x);
    }

    void dates() {
        // A day beyond the month's end carries into the next month.
        const double d = DateValue::DateSerial(2003, 2, 31);
        QCOMPARE(DateValue::Day(d), 3);
        QCOMPARE(DateValue::Month(d), 3);
        QCOMPARE(DateValue::Year(d), 2003);
        const double t = d + DateValue::TimeSerial(8, 5, 0);
        QCOMPARE(DateValue::Hour(t), 8);
        QCOMPARE(DateValue::Minute(t), 5);
        QCOMPARE(DateValue::ToDateTime(t), QDateTime(QDate(2003, 3, 3), QTime(8, 5)));
        QCOMPARE(DateValue::DateSerial(1899, 12, 30), 0.0);
    }

    void cp1252() {
        const QByteArray bytes("\xC4\xD6\xDC\xE4\xF6\xFC\xDF\x80\xB0", 9);
        const QString text = TextCodec::FromCp1252(bytes);
        QCOMPARE(text, QStringLiteral("ÄÖÜäöüß€°"));
        QCOMPARE(TextCodec::ToCp1252(text), bytes);
        QCOMPARE(TextCodec::ToCp1252(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
    }
};

QTEST_APPLESS_MAIN(TstNumText)
#include "tst_numtext.moc"
