// The one mapping of a read header onto the shared variables, the parameter fields and the
// other controls, and the conditions of a new series, over plain fields and a control log.
#include "base/core/V.h"
#include "files/core/HeaderFields.h"

#include <QtTest>

namespace {

class MapFields : public ParameterTexts {
public:
    QMap<Field, QString> texts;
    QString text(Field f) const override { return texts.value(f); }
    void setText(Field f, const QString& t) override { texts[f] = t; }
    void setFocus(Field, bool) override {}
};

// Logs what it is told. With `handler` it behaves like the window's condition combos,
// whose handlers rewrite the mode, the link and the threshold field for a user's choice.
class LogControls : public HeaderControls {
public:
    LogControls(V& v, MapFields& fields, bool handler) : v_(v), fields_(fields), handler_(handler) {}
    QStringList log;

    void showTriggerModus(int e, int m) override {
        log << QStringLiteral("modus %1 %2").arg(e).arg(m);
        if (!handler_) return;
        v_.TriggerModus[e] = 9;
        v_.Schwelle[e] = 0;
        fields_.setText(ThresholdField(e), m == 0 ? QStringLiteral("-") : QStringLiteral("0"));
    }
    void showLink(int k, int l) override {
        log << QStringLiteral("link %1 %2").arg(k).arg(l);
        if (handler_) v_.Verknuepfung[k] = 9;
    }
    void setBeep(int k, bool on) override { log << QStringLiteral("hupe %1 %2").arg(k).arg(int(on)); }
    void setLaunchPrg(int k, bool on) override { log << QStringLiteral("launch %1 %2").arg(k).arg(int(on)); }
    void setPrgLine(int k, const QString& l) override { log << QStringLiteral("prg %1 %2").arg(k).arg(l); }
    void showUnit() override { log << QStringLiteral("unit %1").arg(int(v_.Celsius)); }

private:
    V& v_;
    MapFields& fields_;
    bool handler_;
};

HedReading complete() {
    HedReading L;
    HedData& d = L.data;
    d.ObereGrenze = 25.5;
    d.UntereGrenze = -50;
    d.IntervallZeit = 2.5;
    d.AnzMesswerte = 300;
    d.Schwelle = {12.5, -3, 20, 0, 0, -7.5};
    d.TriggerModus = {1, 0, 2, 0, 0, 1};
    d.Verknuepfung = {1, 0, 1};
    d.Beep = {true, false, false};
    d.LaunchPrg = {false, true, false};
    d.PrgLine = {QString(), QStringLiteral("notify-send fertig"), QStringLiteral("x")};
    d.Celsius = false;
    d.KanalModus = 2;
    d.Day = 15;
    d.Month = 3;
    d.Year = 2002;
    d.Std = 8;
    d.Min = 5;
    L.readBack.set();
    L.ok = true;
    return L;
}

}  // namespace

class TstHeaderFields : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void everyItemInFileOrder_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<QStringList>("numbers");  // upper limit, interval, thresholds 0 and 5
        QTest::newRow("window") << int(NumberStyle::Regional) << true << QStringList{"25,5", "2,5", "12,5", "-7,5"};
        QTest::newRow("recorder") << int(NumberStyle::Point) << false << QStringList{"25.5", "2.5", "12.5", "-7.5"};
    }
    void everyItemInFileOrder() {
        QFETCH(int, style);
        QFETCH(bool, handler);
        QFETCH(QStringList, numbers);
        V v;
        MapFields f;
        LogControls c(v, f, handler);
        const HedReading L = complete();
        HeaderFields::apply(L, v, f, c, NumberStyle(style));

        QCOMPARE(v.ObereGrenze, 25.5);
        QCOMPARE(v.IntervallZeit, 2.5);
        QCOMPARE(v.AnzMesswerte, 300);
        for (int e = 0; e < 6; ++e) {
            QCOMPARE(v.Schwelle[e], L.data.Schwelle[e]);    // the header's, not the handler's
            QCOMPARE(v.TriggerModus[e], L.data.TriggerModus[e]);
        }
        QCOMPARE(v.Verknuepfung[0], 1);
        QCOMPARE(v.Verknuepfung[2], 1);
        QCOMPARE(v.Celsius, false);
        QCOMPARE(v.KanalModus, 2);

        QCOMPARE(f.texts[Field::ObereGrenze], numbers[0]);
        QCOMPARE(f.texts[Field::UntereGrenze], QStringLiteral("-50"));
        QCOMPARE(f.texts[Field::IntervallZeit], numbers[1]);
        QCOMPARE(f.texts[Field::AnzMesswerte], QStringLiteral("300"));
        const QStringList thresholds = {numbers[2], "-", "20", "-", "-", numbers[3]};
        for (int e = 0; e < 6; ++e) QCOMPARE(f.texts[ThresholdField(e)], thresholds[e]);
        QCOMPARE(f.texts[Field::Day], QStringLiteral("15"));
        QCOMPARE(f.texts[Field::Month], QStringLiteral("3"));
        QCOMPARE(f.texts[Field::Year], QStringLiteral("2002"));
        QCOMPARE(f.texts[Field::Std], QStringLiteral("8"));
        QCOMPARE(f.texts[Field::Min], QStringLiteral("5"));
        QVERIFY(!f.texts.contains(Field::TimeOut));

        QCOMPARE(c.log, QStringList({"modus 0 1", "modus 1 0", "link 0 1", "hupe 0 1", "launch 0 0", "prg 0 ",
                                     "modus 2 2", "modus 3 0", "link 1 0", "hupe 1 0", "launch 1 1",
                                     "prg 1 notify-send fertig", "modus 4 0", "modus 5 1", "link 2 1", "hupe 2 0",
                                     "launch 2 0", "prg 2 x", "unit 0"}));
    }

    // A read that ended at the mode of entry 0: what came before is taken over, the
    // threshold shows as read, everything after it is left alone.
    void readEndingEarlyLeavesTheRest() {
        V v;
        v.TriggerModus[0] = 2;
        v.Schwelle[1] = 4;
        MapFields f;
        f.texts[ThresholdField(1)] = QStringLiteral("alt");
        f.texts[Field::Day] = QStringLiteral("alt");
        LogControls c(v, f, true);
        HedReading L = complete();
        L.ok = false;
        L.readBack.reset();
        for (int i = 0; i <= HedField::Schwelle(0); ++i) L.readBack.set(size_t(i));
        HeaderFields::apply(L, v, f, c, NumberStyle::Point);
        QCOMPARE(v.ObereGrenze, 25.5);
        QCOMPARE(v.Schwelle[0], 12.5);
        QCOMPARE(f.texts[ThresholdField(0)], QStringLiteral("12.5"));
        QCOMPARE(v.TriggerModus[0], 2);
        QCOMPARE(v.Schwelle[1], 4.0);
        QCOMPARE(f.texts[ThresholdField(1)], QStringLiteral("alt"));
        QCOMPARE(f.texts[Field::Day], QStringLiteral("alt"));
        QCOMPARE(v.Celsius, true);
        QVERIFY(c.log.isEmpty());
    }

    void newSeries_data() {
        QTest::addColumn<bool>("handler");
        QTest::newRow("window's combos") << true;
        QTest::newRow("no combos") << false;
    }
    // The limits, interval and count as the window starts; start without threshold, stop
    // and watch below -200, links AND, whatever was set before.
    void newSeries() {
        QFETCH(bool, handler);
        V v;
        v.TriggerModus = {2, 2, 2, 2, 2, 2, 2};
        v.Schwelle = {7, 7, 7, 7, 7, 7, 7};
        v.Verknuepfung = {1, 1, 1, 1};
        MapFields f;
        for (int e = 0; e < 6; ++e) f.texts[ThresholdField(e)] = QStringLiteral("55");
        LogControls c(v, f, handler);
        HeaderFields::startFields(f);
        HeaderFields::newConditions(v, f, c);

        QCOMPARE(f.texts[Field::ObereGrenze], QStringLiteral("100"));
        QCOMPARE(f.texts[Field::UntereGrenze], QStringLiteral("-50"));
        QCOMPARE(f.texts[Field::IntervallZeit], QStringLiteral("1"));
        QCOMPARE(f.texts[Field::AnzMesswerte], QStringLiteral("100"));
        const int modes[6] = {0, 0, 1, 1, 1, 1};
        for (int e = 0; e < 6; ++e) {
            QCOMPARE(v.TriggerModus[e], modes[e]);
            if (modes[e] != 0) {
                QCOMPARE(v.Schwelle[e], -200.0);
                QCOMPARE(f.texts[ThresholdField(e)], QStringLiteral("-200"));
            }
        }
        // An entry without a threshold: its field is the combo's to show (the window's
        // handler shows "-").
        QCOMPARE(f.texts[ThresholdField(0)], handler ? QStringLiteral("-") : QStringLiteral("55"));
        for (int k = 0; k < 3; ++k) QCOMPARE(v.Verknuepfung[k], 0);
        QCOMPARE(c.log, QStringList({"modus 0 0", "modus 1 0", "link 0 0", "modus 2 1", "modus 3 1", "link 1 0",
                                     "modus 4 1", "modus 5 1", "link 2 0"}));
    }
};

QTEST_APPLESS_MAIN(TstHeaderFields)
#include "tst_headerfields.moc"
