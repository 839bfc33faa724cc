// The desktop notification of a condition's alarm: its texts, only with the beep ticked,
// one notification replacing the last, and nothing without a desktop.
#include "doubles/FakeNotifier.h"
#include "measurement/core/AlarmNotification.h"
#include "measurement/core/ConditionCheck.h"

#include <QtTest>

namespace {
struct Settings : AlarmSettings {
    bool beep[3] = {true, true, true};
    AlarmAction action(int k) const override { return AlarmAction{beep[k], false, QString()}; }
};

ConditionHit hit(ConditionKind kind, bool k1, bool k2, bool celsius = true) {
    ConditionHit t;
    t.kind = kind;
    t.kanal[0] = k1;
    t.kanal[1] = k2;
    t.over[0] = true;
    t.over[1] = false;
    t.threshold[0] = 80;
    t.threshold[1] = -5.25;
    t.celsius = celsius;
    t.time = QDateTime(QDate(2026, 12, 17), QTime(14, 3, 12));
    return t;
}
}  // namespace

class TstAlarmNotification : public QObject {
    Q_OBJECT
private slots:
    void texts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("k1");
        QTest::addColumn<bool>("k2");
        QTest::addColumn<bool>("celsius");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("critical");
        QTest::newRow("watch, channel 1") << int(ConditionKind::Watch) << true << false << true
                                          << "TKV – Überwachung" << "Kanal 1 über 80,0 °C um 14:03:12" << true;
        QTest::newRow("start, channel 2 downward, Fahrenheit")
            << int(ConditionKind::Start) << false << true << false << "TKV – Start-Bedingung"
            << "Kanal 2 unter -5,3 °F um 14:03:12" << false;
        QTest::newRow("stop, both channels") << int(ConditionKind::Stop) << true << true << true
                                             << "TKV – Stop-Bedingung"
                                             << "Kanal 1 über 80,0 °C und Kanal 2 unter -5,3 °C um 14:03:12" << false;
    }
    void texts() {
        QFETCH(int, kind);
        QFETCH(bool, k1);
        QFETCH(bool, k2);
        QFETCH(bool, celsius);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, critical);
        FakeNotifier n;
        Settings e;
        AlarmNotification b(n, e);
        b.conditionMet(hit(ConditionKind(kind), k1, k2, celsius));
        QCOMPARE(n.messages.size(), size_t(1));
        QCOMPARE(n.messages[0].summary, title);
        QCOMPARE(n.messages[0].body, text);
        QCOMPARE(n.messages[0].critical, critical);
        QCOMPARE(n.messages[0].replaces, 0u);
    }

    void onlyWithBeep_andReplaced() {
        FakeNotifier n;
        Settings e;
        e.beep[1] = false;   // the stop alarm does not beep
        AlarmNotification b(n, e);
        b.conditionMet(hit(ConditionKind::Stop, true, false));
        QVERIFY(n.messages.empty());
        b.conditionMet(hit(ConditionKind::Watch, true, false));
        b.conditionMet(hit(ConditionKind::Watch, false, true));
        b.conditionMet(hit(ConditionKind::Start, true, false));
        QCOMPARE(n.messages.size(), size_t(3));
        QCOMPARE(n.messages[0].replaces, 0u);
        QCOMPARE(n.messages[1].replaces, 41u);
        QCOMPARE(n.messages[2].replaces, 42u);
        // The box ticked again during the run: the next stop alarm notifies.
        e.beep[1] = true;
        b.conditionMet(hit(ConditionKind::Stop, true, false));
        QCOMPARE(n.messages.size(), size_t(4));
    }

    void noDesktop() {
        FakeNotifier n;
        n.noDesktop = true;
        Settings e;
        AlarmNotification b(n, e);
        b.conditionMet(hit(ConditionKind::Watch, true, false));
        n.noDesktop = false;
        b.conditionMet(hit(ConditionKind::Watch, true, false));
        QCOMPARE(n.messages.size(), size_t(1));
        QCOMPARE(n.messages[0].replaces, 0u);    // nothing was shown to replace
    }
};

QTEST_GUILESS_MAIN(TstAlarmNotification)
#include "tst_alarmnotification.moc"
