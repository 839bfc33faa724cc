// The parameter field rules without widgets: key filters, the checks with their
// corrections and messages, the Enter and key-release rules, SetStartJetzt and
// ReadParameter, each over a plain map of field texts.
#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "doubles/TestContext.h"
#include "measurement/core/KeyFilter.h"
#include "measurement/core/ParameterChecks.h"

#include <QtTest>

namespace {

class MapFields : public ParameterTexts {
public:
    QMap<Field, QString> fieldTexts;
    int focusField = -1;      // field given the focus last, -1 none
    bool selectedAll = false;

    QString text(Field f) const override { return fieldTexts.value(f); }
    void setText(Field f, const QString& t) override { fieldTexts[f] = t; }
    void setFocus(Field f, bool selectAll) override {
        focusField = int(f);
        selectedAll = selectAll;
    }
};

// "Tag=0;Monat=13" -> texts of the named fields.
const QMap<QString, Field> kNames = {
    {"Obere", Field::ObereGrenze}, {"Untere", Field::UntereGrenze}, {"Intervall", Field::IntervallZeit},
    {"Anz", Field::AnzMesswerte}, {"TimeOut", Field::TimeOut}, {"Tag", Field::Day}, {"Monat", Field::Month},
    {"Jahr", Field::Year}, {"Std", Field::Std}, {"Min", Field::Min}, {"S0", Field::Threshold0},
    {"S3", Field::Threshold3}, {"S5", Field::Threshold5}};

Field fieldNamed(const QString& name) {
    if (!kNames.contains(name)) qFatal("unknown field %s", qPrintable(name));
    return kNames.value(name);
}

void fill(MapFields& f, const QString& fields) {
    for (const QString& pair : fields.split(';', Qt::SkipEmptyParts)) {
        const int eq = pair.indexOf('=');
        f.fieldTexts[fieldNamed(pair.left(eq))] = pair.mid(eq + 1);
    }
}

struct Fixture {
    TestContext tc;
    MapFields fields;
    ParameterChecks checks{tc.v, tc.msg, fields};
    QStringList boxes() const { return tc.dialogs.texts(); }
};

QString msg(int n) { return MeldungText(n, QString()); }

QStringList msgs(const QList<int>& numbers) {
    QStringList l;
    for (int n : numbers) l << msg(n);
    return l;
}

}  // namespace

class TstParamChecks : public QObject {
    Q_OBJECT
private slots:
    void keyFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        for (const char* name : {"Ziffer", "Zahl", "Intervall"}) {
            const QString n = QString::fromLatin1(name);
            auto row = [&](const char* what) -> QTestData& { return QTest::newRow(qPrintable(n + QLatin1Char(' ') + QLatin1String(what))); };
            row("digit 0") << n << int('0') << int('0');
            row("digit 9") << n << int('9') << int('9');
            row("backspace") << n << KeyBackspace << KeyBackspace;
            row("enter") << n << KeyEnter << KeyEnter;
            row("letter") << n << int('a') << 0;
            row("blank") << n << int(' ') << 0;
            row("plus") << n << int('+') << 0;
            row("escape") << n << 27 << 0;
        }
        QTest::newRow("Ziffer minus") << "Ziffer" << int('-') << 0;
        QTest::newRow("Ziffer point") << "Ziffer" << int('.') << 0;
        QTest::newRow("Ziffer comma") << "Ziffer" << int(',') << 0;
        QTest::newRow("Zahl minus") << "Zahl" << int('-') << int('-');
        QTest::newRow("Zahl point") << "Zahl" << int('.') << int('.');
        QTest::newRow("Zahl comma becomes point") << "Zahl" << int(',') << int('.');
        QTest::newRow("Intervall point") << "Intervall" << int('.') << int('.');
        QTest::newRow("Intervall comma discarded") << "Intervall" << int(',') << 0;
        QTest::newRow("Intervall minus") << "Intervall" << int('-') << 0;
    }
    void keyFilters() {
        QFETCH(QString, filter);
        QFETCH(int, key);
        QFETCH(int, result);
        const int got = filter == "Ziffer" ? FilterZiffer(key) : filter == "Zahl" ? FilterZahl(key) : FilterInterval(key);
        QCOMPARE(got, result);
    }

    void fieldFilters() {
        // Which filter each field uses.
        QCOMPARE(ParameterChecks::FilterKey(Field::IntervallZeit, ','), 0);
        QCOMPARE(ParameterChecks::FilterKey(Field::IntervallZeit, '.'), int('.'));
        QCOMPARE(ParameterChecks::FilterKey(Field::ObereGrenze, ','), int('.'));
        QCOMPARE(ParameterChecks::FilterKey(Field::UntereGrenze, '-'), int('-'));
        QCOMPARE(ParameterChecks::FilterKey(Field::Threshold4, ','), int('.'));
        for (Field f : {Field::AnzMesswerte, Field::TimeOut, Field::Day, Field::Month, Field::Year, Field::Std, Field::Min}) {
            QCOMPARE(ParameterChecks::FilterKey(f, '.'), 0);
            QCOMPARE(ParameterChecks::FilterKey(f, '-'), 0);
            QCOMPARE(ParameterChecks::FilterKey(f, '7'), int('7'));
        }
    }

    // Focus loss of the number fields: texts before, texts after, messages, variable.
    void focusLost_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QList<int>>("messages");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<double>("value");

        QTest::newRow("interval 0.05") << "Intervall" << "Intervall=0.05" << "Intervall=1" << QList<int>{7} << "IntervallZeit" << 1.0;
        QTest::newRow("interval empty") << "Intervall" << "Intervall=" << "Intervall=1" << QList<int>{7} << "IntervallZeit" << 1.0;
        QTest::newRow("interval 0.5") << "Intervall" << "Intervall=0.5" << "Intervall=0.5" << QList<int>{} << "IntervallZeit" << 0.5;
        QTest::newRow("interval 0.1") << "Intervall" << "Intervall=0.1" << "Intervall=0.1" << QList<int>{} << "IntervallZeit" << 0.1;
        QTest::newRow("interval pasted 99999") << "Intervall" << "Intervall=99999" << "Intervall=32000" << QList<int>{} << "IntervallZeit" << 32000.0;

        QTest::newRow("count 0") << "Anz" << "Anz=0" << "Anz=1" << QList<int>{} << "AnzMesswerte" << 1.0;
        QTest::newRow("count empty") << "Anz" << "Anz=" << "Anz=1" << QList<int>{} << "AnzMesswerte" << 1.0;
        QTest::newRow("count 250") << "Anz" << "Anz=250" << "Anz=250" << QList<int>{} << "AnzMesswerte" << 250.0;
        QTest::newRow("count pasted 12345") << "Anz" << "Anz=12345" << "Anz=10000" << QList<int>{} << "AnzMesswerte" << 10000.0;

        QTest::newRow("timeout 70000") << "TimeOut" << "TimeOut=70000" << "TimeOut=65000" << QList<int>{} << "TimeOut" << 65000.0;
        QTest::newRow("timeout 0 stays") << "TimeOut" << "TimeOut=0" << "TimeOut=0" << QList<int>{} << "TimeOut" << 0.0;
        QTest::newRow("timeout below 0") << "TimeOut" << "TimeOut=-5" << "TimeOut=1" << QList<int>{} << "TimeOut" << 1.0;

        QTest::newRow("lower above upper") << "Untere" << "Obere=100;Untere=150" << "Obere=100;Untere=99" << QList<int>{3} << "UntereGrenze" << 99.0;
        QTest::newRow("lower -250") << "Untere" << "Obere=100;Untere=-250" << "Untere=-200" << QList<int>{9} << "UntereGrenze" << -200.0;
        QTest::newRow("lower equal upper") << "Untere" << "Obere=20;Untere=20" << "Untere=20" << QList<int>{} << "UntereGrenze" << 20.0;
        QTest::newRow("lower crossing and too low") << "Untere" << "Obere=-250;Untere=-240" << "Untere=-200" << QList<int>{3, 9} << "UntereGrenze" << -200.0;
        QTest::newRow("lower with comma") << "Untere" << "Obere=100;Untere=-12,5" << "Untere=-12,5" << QList<int>{} << "UntereGrenze" << -12.5;
        QTest::newRow("upper 1200") << "Obere" << "Obere=1200;Untere=-50" << "Obere=1150" << QList<int>{8} << "ObereGrenze" << 1150.0;
        QTest::newRow("upper below lower") << "Obere" << "Obere=20;Untere=50" << "Obere=51;Untere=50" << QList<int>{3} << "ObereGrenze" << 51.0;
        QTest::newRow("upper equal lower") << "Obere" << "Obere=20;Untere=20" << "Obere=20" << QList<int>{} << "ObereGrenze" << 20.0;
        QTest::newRow("upper crossing and too high") << "Obere" << "Obere=1000;Untere=1200" << "Obere=1150" << QList<int>{3, 8} << "ObereGrenze" << 1150.0;
        QTest::newRow("upper half below lower") << "Obere" << "Obere=20;Untere=20.5" << "Obere=" + NumText::Regional(21.5) << QList<int>{3} << "ObereGrenze" << 21.5;

        QTest::newRow("threshold 12,5") << "S0" << "S0=12,5" << "S0=" + NumText::Regional(12.5) << QList<int>{} << "Schwelle0" << 12.5;
        QTest::newRow("threshold 2000") << "S3" << "S3=2000" << "S3=1150" << QList<int>{} << "Schwelle3" << 1150.0;
        QTest::newRow("threshold -999") << "S5" << "S5=-999" << "S5=-200" << QList<int>{} << "Schwelle5" << -200.0;
        QTest::newRow("threshold dash") << "S0" << "S0=-" << "S0=0" << QList<int>{} << "Schwelle0" << 0.0;
        QTest::newRow("threshold 1150 kept") << "S3" << "S3=1150" << "S3=1150" << QList<int>{} << "Schwelle3" << 1150.0;
    }
    void focusLost() {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QList<int>, messages);
        QFETCH(QString, variable);
        QFETCH(double, value);
        Fixture fx;
        fill(fx.fields, before);
        fx.checks.FocusLost(fieldNamed(field));

        MapFields expected;
        fill(expected, after);
        for (auto it = expected.fieldTexts.cbegin(); it != expected.fieldTexts.cend(); ++it)
            QCOMPARE(fx.fields.text(it.key()), it.value());
        QCOMPARE(fx.boxes(), msgs(messages));
        for (const ShownBox& b : fx.tc.dialogs.boxes) {
            QCOMPARE(b.title, QStringLiteral("Fehler-Meldung"));
            QCOMPARE(b.icon, MsgIcon::Critical);
        }
        const V& v = fx.tc.v;
        const QMap<QString, double> vars = {
            {"IntervallZeit", v.IntervallZeit}, {"AnzMesswerte", double(v.AnzMesswerte)}, {"TimeOut", double(v.TimeOut)},
            {"UntereGrenze", v.UntereGrenze}, {"ObereGrenze", v.ObereGrenze}, {"Schwelle0", v.Schwelle[0]},
            {"Schwelle3", v.Schwelle[3]}, {"Schwelle5", v.Schwelle[5]}};
        QVERIFY(vars.contains(variable));
        QCOMPARE(vars.value(variable), value);
        QCOMPARE(fx.fields.focusField, -1);  // these checks never move the focus
        if (field == "Intervall") {
            // The interval check tells whether it refused the text with its message.
            Fixture direct;
            fill(direct.fields, before);
            QCOMPARE(direct.checks.CheckIntervallZeit(), !messages.isEmpty());
        }
    }

    // Enter runs the same check as the focus loss and is consumed (except in the count field).
    void enterRunsCheck() {
        Fixture fx;
        fill(fx.fields, "Intervall=0.05;Obere=20;Untere=50;TimeOut=70000;S0=-");
        QVERIFY(fx.checks.Enter(Field::IntervallZeit));
        QVERIFY(fx.checks.Enter(Field::ObereGrenze));
        QVERIFY(fx.checks.Enter(Field::TimeOut));
        QVERIFY(fx.checks.Enter(Field::Threshold0));
        QCOMPARE(fx.fields.text(Field::IntervallZeit), QStringLiteral("1"));
        QCOMPARE(fx.fields.text(Field::ObereGrenze), QStringLiteral("51"));
        QCOMPARE(fx.fields.text(Field::TimeOut), QStringLiteral("65000"));
        QCOMPARE(fx.fields.text(Field::Threshold0), QStringLiteral("0"));
        QCOMPARE(fx.boxes(), msgs({7, 3}));

        fill(fx.fields, "Anz=0");
        QVERIFY(!fx.checks.Enter(Field::AnzMesswerte));
        QCOMPARE(fx.fields.text(Field::AnzMesswerte), QStringLiteral("0"));
    }

    void keyRelease_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("count");  // AnzMesswerte afterwards, -1 untouched
        QTest::newRow("interval 32001") << "Intervall" << "32001" << "32000" << -1;
        QTest::newRow("interval 32000") << "Intervall" << "32000" << "32000" << -1;
        QTest::newRow("interval 0.05 waits for focus loss") << "Intervall" << "0.05" << "0.05" << -1;
        QTest::newRow("count 12345") << "Anz" << "12345" << "10000" << 10000;
        QTest::newRow("count 10000") << "Anz" << "10000" << "10000" << 10000;
        QTest::newRow("count 1234") << "Anz" << "1234" << "1234" << 1234;
        QTest::newRow("count empty while typing") << "Anz" << "" << "" << 0;
        QTest::newRow("upper limit untouched") << "Obere" << "5000" << "5000" << -1;
        QTest::newRow("timeout untouched") << "TimeOut" << "99999" << "99999" << -1;
    }
    void keyRelease() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(int, count);
        Fixture fx;
        fx.tc.v.AnzMesswerte = -1;
        fx.fields.fieldTexts[fieldNamed(field)] = text;
        fx.checks.KeyReleased(fieldNamed(field));
        QCOMPARE(fx.fields.text(fieldNamed(field)), after);
        QCOMPARE(fx.tc.v.AnzMesswerte, count);
        QVERIFY(fx.boxes().isEmpty());
    }

    void startDatum_data() {
        QTest::addColumn<QString>("texts");
        QTest::addColumn<int>("faulty");   // -1: valid
        QTest::addColumn<QDate>("date");
        QTest::newRow("31.02.2003 carries") << "Tag=31;Monat=02;Jahr=2003" << -1 << QDate(2003, 3, 3);
        QTest::newRow("first valid year") << "Tag=1;Monat=1;Jahr=1994" << -1 << QDate(1994, 1, 1);
        QTest::newRow("last valid year") << "Tag=31;Monat=12;Jahr=2100" << -1 << QDate(2100, 12, 31);
        QTest::newRow("year 1993") << "Tag=1;Monat=1;Jahr=1993" << int(Field::Year) << QDate();
        QTest::newRow("year 99") << "Tag=1;Monat=1;Jahr=99" << int(Field::Year) << QDate();
        QTest::newRow("year 2101") << "Tag=1;Monat=1;Jahr=2101" << int(Field::Year) << QDate();
        QTest::newRow("day 0 before bad month") << "Tag=0;Monat=13;Jahr=99" << int(Field::Day) << QDate();
        QTest::newRow("day 32") << "Tag=32;Monat=1;Jahr=2003" << int(Field::Day) << QDate();
        QTest::newRow("month 13") << "Tag=1;Monat=13;Jahr=2003" << int(Field::Month) << QDate();
        QTest::newRow("month empty") << "Tag=1;Monat=;Jahr=2003" << int(Field::Month) << QDate();
    }
    void startDatum() {
        QFETCH(QString, texts);
        QFETCH(int, faulty);
        QFETCH(QDate, date);
        Fixture fx;
        V& v = fx.tc.v;
        v.StartDatum = 100;
        v.StartZeit = DateValue::TimeSerial(6, 30, 0);
        fill(fx.fields, texts);
        const bool invalid = fx.checks.CheckStartDatum();
        QCOMPARE(invalid, faulty != -1);
        if (invalid) {
            QCOMPARE(fx.boxes(), msgs({15}));
            QCOMPARE(fx.fields.focusField, faulty);
            QVERIFY(fx.fields.selectedAll);
            QCOMPARE(v.StartDatum, 100.0);
        } else {
            QVERIFY(fx.boxes().isEmpty());
            QCOMPARE(DateValue::ToDateTime(v.StartDatum).date(), date);
            QCOMPARE(v.StartDatumZeit, v.StartDatum + v.StartZeit);
            QCOMPARE(DateValue::ToDateTime(v.StartDatumZeit), QDateTime(date, QTime(6, 30)));
        }
    }

    void startZeit_data() {
        QTest::addColumn<QString>("texts");
        QTest::addColumn<int>("faulty");
        QTest::addColumn<QTime>("time");
        QTest::newRow("23:59") << "Std=23;Min=59" << -1 << QTime(23, 59);
        QTest::newRow("00:00") << "Std=00;Min=00" << -1 << QTime(0, 0);
        QTest::newRow("empty is midnight") << "Std=;Min=" << -1 << QTime(0, 0);
        QTest::newRow("hour 24") << "Std=24;Min=00" << int(Field::Std) << QTime();
        QTest::newRow("hour 24 before minute 60") << "Std=24;Min=60" << int(Field::Std) << QTime();
        QTest::newRow("minute 60") << "Std=12;Min=60" << int(Field::Min) << QTime();
        QTest::newRow("pasted negative hour") << "Std=-1;Min=0" << int(Field::Std) << QTime();
    }
    void startZeit() {
        QFETCH(QString, texts);
        QFETCH(int, faulty);
        QFETCH(QTime, time);
        Fixture fx;
        V& v = fx.tc.v;
        v.StartDatum = DateValue::DateSerial(2003, 3, 3);
        v.StartZeit = 0.25;
        fill(fx.fields, texts);
        const bool invalid = fx.checks.CheckStartZeit();
        QCOMPARE(invalid, faulty != -1);
        if (invalid) {
            QCOMPARE(fx.boxes(), msgs({16}));
            QCOMPARE(fx.fields.focusField, faulty);
            QVERIFY(fx.fields.selectedAll);
            QCOMPARE(v.StartZeit, 0.25);
        } else {
            QVERIFY(fx.boxes().isEmpty());
            QCOMPARE(DateValue::ToDateTime(v.StartDatumZeit), QDateTime(QDate(2003, 3, 3), time));
        }
    }

    // Enter in a date or time field: check, then on to the next field when valid.
    void enterMovesOn_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("texts");
        QTest::addColumn<int>("focus");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QList<int>>("messages");
        const QString ok = "Tag=3;Monat=3;Jahr=2003;Std=7;Min=5";
        QTest::newRow("Tag to Monat") << "Tag" << ok << int(Field::Month) << false << QList<int>{};
        QTest::newRow("Monat to Jahr") << "Monat" << ok << int(Field::Year) << false << QList<int>{};
        QTest::newRow("Jahr to Std") << "Jahr" << ok << int(Field::Std) << false << QList<int>{};
        QTest::newRow("Std to Min") << "Std" << ok << int(Field::Min) << false << QList<int>{};
        QTest::newRow("Min to Tag") << "Min" << ok << int(Field::Day) << false << QList<int>{};
        QTest::newRow("Jahr with bad day") << "Jahr" << ok + ";Tag=0" << int(Field::Day) << true << QList<int>{15};
        QTest::newRow("Min with bad minute") << "Min" << ok + ";Min=75" << int(Field::Min) << true << QList<int>{16};
        QTest::newRow("Tag with bad time moves on") << "Tag" << ok + ";Std=30" << int(Field::Month) << false << QList<int>{};
    }
    void enterMovesOn() {
        QFETCH(QString, field);
        QFETCH(QString, texts);
        QFETCH(int, focus);
        QFETCH(bool, selected);
        QFETCH(QList<int>, messages);
        Fixture fx;
        fill(fx.fields, texts);
        QVERIFY(fx.checks.Enter(fieldNamed(field)));
        QCOMPARE(fx.fields.focusField, focus);
        QCOMPARE(fx.fields.selectedAll, selected);
        QCOMPARE(fx.boxes(), msgs(messages));
    }

    void setStartJetzt() {
        Fixture fx;
        const QDateTime now(QDate(2026, 3, 5), QTime(7, 4, 39));
        fx.checks.now = [&] { return DateValue::FromDateTime(now); };
        fx.checks.SetStartJetzt();
        QCOMPARE(fx.fields.text(Field::Day), QStringLiteral("05"));
        QCOMPARE(fx.fields.text(Field::Month), QStringLiteral("03"));
        QCOMPARE(fx.fields.text(Field::Year), QStringLiteral("2026"));
        QCOMPARE(fx.fields.text(Field::Std), QStringLiteral("07"));
        QCOMPARE(fx.fields.text(Field::Min), QStringLiteral("04"));
        // Seconds are dropped: the start is the whole minute.
        QCOMPARE(DateValue::ToDateTime(fx.tc.v.StartDatumZeit), QDateTime(QDate(2026, 3, 5), QTime(7, 4)));
        QVERIFY(fx.boxes().isEmpty());
        QCOMPARE(fx.fields.focusField, -1);
    }

    void readParameter_data() {
        QTest::addColumn<QString>("texts");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("interval");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("second");
        const QString base = "Obere=100;Untere=-50;Intervall=1;Anz=100;Std=14;Min=30";
        QTest::newRow("plain") << base << 100.0 << -50.0 << 1.0 << 100 << 52200;
        QTest::newRow("commas in limits") << base + ";Obere=12,5;Untere=-3,5" << 12.5 << -3.5 << 1.0 << 100 << 52200;
        QTest::newRow("no checks") << base + ";Obere=5000;Untere=-900;Intervall=0.05;Std=99" << 5000.0 << -900.0 << 0.05 << 100 << 358200;
        QTest::newRow("interval stops at comma") << base + ";Intervall=2,5" << 100.0 << -50.0 << 2.0 << 100 << 52200;
        QTest::newRow("count half to even") << base + ";Anz=100.5" << 100.0 << -50.0 << 1.0 << 100 << 52200;
        QTest::newRow("count half to even up") << base + ";Anz=101.5" << 100.0 << -50.0 << 1.0 << 102 << 52200;
        QTest::newRow("count beyond 16 bit kept") << base + ";Anz=99999" << 100.0 << -50.0 << 1.0 << 7 << 52200;
        QTest::newRow("empty fields") << "Obere=;Untere=;Intervall=;Anz=;Std=;Min=" << 0.0 << 0.0 << 0.0 << 0 << 0;
    }
    void readParameter() {
        QFETCH(QString, texts);
        QFETCH(double, upper);
        QFETCH(double, lower);
        QFETCH(double, interval);
        QFETCH(int, count);
        QFETCH(int, second);
        Fixture fx;
        fx.tc.v.AnzMesswerte = 7;
        fill(fx.fields, texts);
        const auto before = fx.fields.fieldTexts;
        fx.checks.ReadParameter();
        QCOMPARE(fx.tc.v.ObereGrenze, upper);
        QCOMPARE(fx.tc.v.UntereGrenze, lower);
        QCOMPARE(fx.tc.v.IntervallZeit, interval);
        QCOMPARE(fx.tc.v.AnzMesswerte, count);
        QCOMPARE(fx.tc.v.StartSekunde, second);
        QCOMPARE(fx.fields.fieldTexts, before);  // no corrections
        QVERIFY(fx.boxes().isEmpty());
    }
};

QTEST_APPLESS_MAIN(TstParamChecks)
#include "tst_param_checks.moc"
