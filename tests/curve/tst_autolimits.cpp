// Proposed scale limits from the statistics labels, with the single-precision margin.
#include "curve/core/AutoLimits.h"

#include <QtTest>

class TstAutoLimits : public QObject {
    Q_OBJECT
private slots:
    void propose_data() {
        QTest::addColumn<QStringList>("labels");   // min0, min1, max0, max1
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        const QString none;
        // m = 1.035: 26.635 -> 26, 17.665 -> 17; span 9 is odd, so 16.
        QTest::newRow("two channels, whole degrees") << QStringList{"18,2", "19,0", "23,4", "25,1"} << "26" << "16";
        // m = 1.05: -16.45 -> -17, -25.55 -> -26; span 9 is odd, so -27.
        QTest::newRow("one channel below zero") << QStringList{"-25,0", none, "-18,0", none} << "-17" << "-27";
        // m = 0: tenths; 20 + 0.1f gives 20.1, 20 - 0.1f gives 19.9; span 0.2 kept.
        QTest::newRow("constant series") << QStringList{"20,0", none, "20,0", none} << "20,1" << "19,9";
        // m = 0.03: 20.3 and 19.9; span 0.4 is a multiple of 0.2.
        QTest::newRow("narrow range") << QStringList{"20,0", none, "20,2", none} << "20,3" << "19,9";
        // m = 0.045: 20.4 and 19.9; span 0.5 is not a multiple of 0.2, so 19.8.
        QTest::newRow("narrow range, odd tenths") << QStringList{none, "20,0", none, "20,3"} << "20,4" << "19,8";
        // m = 11.25: 111.75 -> 111, 14.25 -> 14; span 97 is odd, so 13.
        QTest::newRow("span made even") << QStringList{"25,0", "30,0", "80,0", "100,0"} << "111" << "13";
        // No maximum shown: the upper value is taken as 70.
        QTest::newRow("no maximum label") << QStringList{"10,0", none, none, none} << "79" << "1";
    }
    void propose() {
        QFETCH(QStringList, labels);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        const QLocale de(QLocale::German, QLocale::Germany);
        const auto p = ProposeLimits(labels[0], labels[1], labels[2], labels[3], de);
        QVERIFY(p.has_value());
        QCOMPARE(p->upper, upper);
        QCOMPARE(p->lower, lower);
    }

    void noStatisticsNoProposal() {
        QVERIFY(!ProposeLimits(QString(), QString(), QStringLiteral("20.0"), QString(), QLocale::c()).has_value());
    }

    void pointLocale() {
        const auto p = ProposeLimits(QStringLiteral("20.0"), QString(), QStringLiteral("20.0"), QString(), QLocale::c());
        QVERIFY(p.has_value());
        QCOMPARE(p->upper, QString("20.1"));
        QCOMPARE(p->lower, QString("19.9"));
    }
};

QTEST_GUILESS_MAIN(TstAutoLimits)
#include "tst_autolimits.moc"
