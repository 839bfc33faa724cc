// The desktop notification of a condition's alarm: its texts, only with the beep ticked,
// one notification replacing the last, and nothing without a desktop.
#include "doubles/FakeNotifier.h"
#include "measurement/core/AlarmNotification.h"
#include "measurement/core/Bedingungspruefung.h"

#include <QtTest>

namespace {
struct Einstellungen : AlarmEinstellungen {
    bool hupe[3] = {true, true, true};
    AlarmAktion aktion(int k) const override { return AlarmAktion{hupe[k], false, QString()}; }
};

ConditionHit treffer(ConditionKind art, bool k1, bool k2, bool celsius = true) {
    ConditionHit t;
    t.art = art;
    t.kanal[0] = k1;
    t.kanal[1] = k2;
    t.ueber[0] = true;
    t.ueber[1] = false;
    t.schwelle[0] = 80;
    t.schwelle[1] = -5.25;
    t.celsius = celsius;
    t.zeit = QDateTime(QDate(2026, 12, 17), QTime(14, 3, 12));
    return t;
}
}  // namespace

class TstAlarmNotification : public QObject {
    Q_OBJECT
private slots:
    void texte_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("k1");
        QTest::addColumn<bool>("k2");
        QTest::addColumn<bool>("celsius");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kritisch");
        QTest::newRow("watch, channel 1") << int(ConditionKind::Ueberwachung) << true << false << true
                                          << "TKV – Überwachung" << "Kanal 1 über 80,0 °C um 14:03:12" << true;
        QTest::newRow("start, channel 2 downward, Fahrenheit")
            << int(ConditionKind::Start) << false << true << false << "TKV – Start-Bedingung"
            << "Kanal 2 unter -5,3 °F um 14:03:12" << false;
        QTest::newRow("stop, both channels") << int(ConditionKind::Stop) << true << true << true
                                             << "TKV – Stop-Bedingung"
                                             << "Kanal 1 über 80,0 °C und Kanal 2 unter -5,3 °C um 14:03:12" << false;
    }
    void texte() {
        QFETCH(int, art);
        QFETCH(bool, k1);
        QFETCH(bool, k2);
        QFETCH(bool, celsius);
        QFETCH(QString, titel);
        QFETCH(QString, text);
        QFETCH(bool, kritisch);
        FakeNotifier n;
        Einstellungen e;
        AlarmNotification b(n, e);
        b.conditionMet(treffer(ConditionKind(art), k1, k2, celsius));
        QCOMPARE(n.meldungen.size(), size_t(1));
        QCOMPARE(n.meldungen[0].summary, titel);
        QCOMPARE(n.meldungen[0].body, text);
        QCOMPARE(n.meldungen[0].critical, kritisch);
        QCOMPARE(n.meldungen[0].replaces, 0u);
    }

    void nurMitHupe_undErsetzt() {
        FakeNotifier n;
        Einstellungen e;
        e.hupe[1] = false;   // the stop alarm does not beep
        AlarmNotification b(n, e);
        b.conditionMet(treffer(ConditionKind::Stop, true, false));
        QVERIFY(n.meldungen.empty());
        b.conditionMet(treffer(ConditionKind::Ueberwachung, true, false));
        b.conditionMet(treffer(ConditionKind::Ueberwachung, false, true));
        b.conditionMet(treffer(ConditionKind::Start, true, false));
        QCOMPARE(n.meldungen.size(), size_t(3));
        QCOMPARE(n.meldungen[0].replaces, 0u);
        QCOMPARE(n.meldungen[1].replaces, 41u);
        QCOMPARE(n.meldungen[2].replaces, 42u);
        // The box ticked again during the run: the next stop alarm notifies.
        e.hupe[1] = true;
        b.conditionMet(treffer(ConditionKind::Stop, true, false));
        QCOMPARE(n.meldungen.size(), size_t(4));
    }

    void keinDesktop() {
        FakeNotifier n;
        n.keinDesktop = true;
        Einstellungen e;
        AlarmNotification b(n, e);
        b.conditionMet(treffer(ConditionKind::Ueberwachung, true, false));
        n.keinDesktop = false;
        b.conditionMet(treffer(ConditionKind::Ueberwachung, true, false));
        QCOMPARE(n.meldungen.size(), size_t(1));
        QCOMPARE(n.meldungen[0].replaces, 0u);   // nothing was shown to replace
    }
};

QTEST_GUILESS_MAIN(TstAlarmNotification)
#include "tst_alarmnotification.moc"
