// The parameter summary text, byte for byte.
#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "base/core/V.h"
#include "files/core/HedFile.h"
#include "output/core/ParameterText.h"

#include <QtTest>

namespace {
ParameterInfo twoChannels() {
    ParameterInfo p;
    p.datName = QStringLiteral("/home/messung/Ofen1.DAT");
    p.obereGrenze = QStringLiteral("100");
    p.untereGrenze = QStringLiteral("-50");
    p.intervallZeit = QStringLiteral("10");
    p.anzMesswerte = QStringLiteral("3");
    p.startDatumZeit = DateValue::DateSerial(2002, 3, 15) + DateValue::TimeSerial(8, 5, 0);
    p.threshold = {QStringLiteral("30"), QStringLiteral("-"), };
    p.triggerModus = {2, 0};
    p.minText = {QStringLiteral("20.5"), QStringLiteral("19.0")};
    p.maxText = {QStringLiteral("21.5"), QStringLiteral("19.5")};
    p.meanText = {QStringLiteral("21.0"), QStringLiteral("19.2")};
    p.einheitText = QStringLiteral(" °C");
    p.kanalModus = 2;
    p.aktKanal = 1;
    p.descr = QStringLiteral("Ofen 1\r\nCharge 7");
    return p;
}
}  // namespace

class TstParameterText : public QObject {
    Q_OBJECT
private slots:
    void twoChannelText() {
        const QString expected = QStringLiteral(
            "Dateiname:  /home/messung/Ofen1.DAT\r"
            "obere Temperaturgrenze  = 100 °C\r"
            "untere Temperaturgrenze  = -50 °C\r"
            "Intervallzeit  = 10 sek\r"
            "Anzahl Messwerte = 3\r"
            "Start-Datum = 15.03.02\r"
            "Start-Zeit = 08:05\r"
            "Kanal 1\r"
            "Triggerschwelle  = 30 °C\r"
            "Die Messung wurde gestartet nach dem Überschreiten der Triggerschwelle\r"
            "kleinste Temperatur  = 20.5 °C\r"
            "größte Temperatur  = 21.5 °C\r"
            "Durchschnitts-Temperatur  = 21.0 °C\n\r"
            "Kanal 2\r"
            "Triggerschwelle  = - °C\r"
            "Die Messung wurde gestartet ohne Triggerschwelle\r"
            "kleinste Temperatur  = 19.0 °C\r"
            "größte Temperatur  = 19.5 °C\r"
            "Durchschnitts-Temperatur  = 19.2 °C\r"
            "Ofen 1\r\nCharge 7");
        QCOMPARE(ParameterText(twoChannels()), expected);
    }

    void channelBlocks_data() {
        QTest::addColumn<int>("kanalModus");
        QTest::addColumn<int>("aktKanal");
        QTest::addColumn<bool>("channel1");
        QTest::addColumn<bool>("channel2");
        QTest::newRow("one channel on 2") << 1 << 1 << false << true;
        QTest::newRow("one channel on 1") << 1 << 0 << true << false;
        QTest::newRow("nothing recorded, last record channel 1") << 0 << 0 << true << false;
        QTest::newRow("two channels") << 2 << 0 << true << true;
    }
    void channelBlocks() {
        QFETCH(int, kanalModus);
        QFETCH(int, aktKanal);
        QFETCH(bool, channel1);
        QFETCH(bool, channel2);
        ParameterInfo p = twoChannels();
        p.kanalModus = kanalModus;
        p.aktKanal = aktKanal;
        const QString t = ParameterText(p);
        QCOMPARE(t.contains(QStringLiteral("\rKanal 1\r")), channel1);
        QCOMPARE(t.contains(QStringLiteral("\rKanal 2\r")), channel2);
        // The channel-1 average ends with LF CR only when the block is there.
        QCOMPARE(t.contains(QStringLiteral("21.0 °C\n\r")), channel1);
    }

    void startConditionWording() {
        QCOMPARE(StartedText(0), QStringLiteral("Die Messung wurde gestartet ohne Triggerschwelle"));
        QCOMPARE(StartedText(1), QStringLiteral("Die Messung wurde gestartet nach dem Unterschreiten der Triggerschwelle"));
        QCOMPARE(StartedText(2), QStringLiteral("Die Messung wurde gestartet nach dem Überschreiten der Triggerschwelle"));
        QCOMPARE(StartedText(7), QStringLiteral("Die Messung wurde gestartet  Triggerschwelle"));
    }

    // From a read header and loaded values instead of the window: what the fields and
    // labels would show after opening the series.
    void fromHeader() {
        HedData d;
        d.ObereGrenze = 25.5;
        d.UntereGrenze = -0.5;
        d.IntervallZeit = 0.1;
        d.AnzMesswerte = 7;
        d.Schwelle = {10, 12.5, 0, 0, 0, 0};
        d.TriggerModus = {0, 2, 0, 0, 0, 0};
        d.Celsius = false;
        d.Day = 31;
        d.Month = 12;
        d.Year = 2026;
        d.Std = 23;
        d.Min = 59;
        d.Description = QStringLiteral("a\n\nb");
        V v;
        v.DatName = QStringLiteral("/m/Ofen1.DAT");
        v.KanalModus = 1;
        v.AktKanal = 1;
        v.MessZaehler = 2;
        v.Werte[1][0] = 30;
        v.Werte[1][1] = 31;
        v.MinWert[1] = 30;
        v.MaxWert[1] = 31;
        v.MittelWert[1] = 30.5;
        const ParameterInfo p = ParameterInfoFromHeader(d, v);
        QCOMPARE(p.datName, v.DatName);
        QCOMPARE(QStringList({p.obereGrenze, p.untereGrenze, p.intervallZeit, p.anzMesswerte}),
                 QStringList({NumText::Regional(25.5), NumText::Regional(-0.5), NumText::Regional(0.1), "7"}));
        QCOMPARE(p.threshold[0], QStringLiteral("-"));  // no threshold: the field shows "-"
        QCOMPARE(p.threshold[1], NumText::Regional(12.5));
        QCOMPARE(StartDatumText(p.startDatumZeit) + " " + StartZeitText(p.startDatumZeit), QStringLiteral("31.12.26 23:59"));
        // Kanal 1 holds no value: its labels stay empty, as the loader leaves them.
        QCOMPARE(QStringList({p.minText[0], p.maxText[0], p.meanText[0]}), QStringList({"", "", ""}));
        QCOMPARE(QStringList({p.minText[1], p.maxText[1], p.meanText[1]}),
                 QStringList({NumText::Fixed1(30), NumText::Fixed1(31), NumText::Fixed1(30.5)}));
        QCOMPARE(p.einheitText, QStringLiteral(" °F"));
        QCOMPARE(p.descr, QStringLiteral("a\r\n\r\nb"));
        QVERIFY(!ChannelBlockVisible(p, 0) && ChannelBlockVisible(p, 1));
    }
};

QTEST_APPLESS_MAIN(TstParameterText)
#include "tst_parametertext.moc"
