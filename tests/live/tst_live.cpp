// The live service: its options, the state it keeps from the watcher calls, the texts it
// makes of it (metrics, JSON, CSV) and its HTTP side on loopback, limits included.
#include "LiveTestClient.h"
#include "LiveTestService.h"

#include "base/core/V.h"
#include "curve/core/CurveColours.h"
#include "live/LiveService.h"
#include "live/LiveJson.h"
#include "live/LiveOptions.h"
#include "live/Metrics.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The offset written in the text stays with the result, so the expected strings and ages don't
// depend on the time zone of the machine running the tests. A text that doesn't parse gives an
// invalid QDateTime, not an error.
QDateTime time(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs); }

// kanal counts from 0 while the texts count from 1: read(0, ...) shows up as channel="1" and
// read(1, ...) as channel 2. With celsius false, wert is in °F. The default time is also the start
// of running(), which keeps the ages easy to work out.
Reading read(int kanal, double wert, bool celsius = true, const char* iso = "2026-12-16T10:00:01.250+01:00") {
    Reading a;
    a.kanal = kanal;
    a.wert = wert;
    a.celsius = celsius;
    a.text = QString::number(wert, 'f', 1);
    a.time = time(iso);
    return a;
}

// Channel 1 is present in each value made here. With secondOne false, k2 is still stored but
// has[1] marks it as missing, so a text that prints it anyway would show the wrong number instead
// of a gap.
RecordedValue wert(int no, const char* iso, double k1, double k2, bool secondOne = true) {
    RecordedValue w;
    w.no = no;
    w.time = time(iso);
    w.has[0] = true;
    w.wert[0] = k1;
    w.has[1] = secondOne;
    w.wert[1] = k2;
    return w;
}

// The description holds angle brackets and quotes on purpose of escaping: in JSON it has to come
// back unchanged after parsing. The series is a full path, of which the JSON and the page title
// show just the last part, "ofen1". The end reason is left at its default; tests of an ended run
// set it themselves.
RunStatus running(int values = 0) {
    RunStatus s;
    s.runState = RunState::Running;
    s.series = QStringLiteral("/daten/ofen1");
    s.description = QStringLiteral("Ofen <1>, Ablauf \"A\"");
    s.interval = 10;
    s.scheduled = 100;
    s.values = values;
    s.start = time("2026-12-16T10:00:01.250+01:00");
    return s;
}

// Text that isn't a JSON object gives an empty object, so a broken answer fails in the comparisons
// that follow. A missing key reads as undefined, for which isNull() is false; a test for null
// therefore also proves that the key is there.
QJsonObject json(const QByteArray& b) { return QJsonDocument::fromJson(b).object(); }

}  // namespace

// QtTest calls the private slots in the order they are declared, and a slot with a partner named
// _data once per row of that partner's table. The class has no members: each test builds its own
// state or service, so a slot can be run alone or moved.
class TstLive : public QObject {
    Q_OBJECT

private slots:
    void listenRead_data();
    void listenRead();
    void tokenFile();
    void tokenFileMode_data();
    void tokenFileMode();
    void tokenCompare();
    void metricsFollowTheState();
    void metricsPassPromtool();
    void conditionsOnlyInARun();
    void alarmRulesNameTheMetrics();
    void runJsonPerState_data();
    void runJsonPerState();
    void csvLikeTheExport();
    void requests_data();
    void requests();
    void key_data();
    void key();
    void eventStream();
    void tooLongHeader();
    void atMostSixtyFourConnections();
    void idleAndNotReadingStream();
    void addressTaken();
};

// Refused rows leave address and port at placeholders that the test doesn't fetch. The word "any"
// stands for QHostAddress::Any, the dual-stack address; QHostAddress("::") would be the IPv6 one
// and compare unequal. Both edges of the port range are here: 0 and 65535 are taken, -1 and 65536
// refused.
void TstLive::listenRead_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::newRow("port allein") << "8080" << true << "127.0.0.1" << 8080;
    QTest::newRow("alle IPv4") << "0.0.0.0:8080" << true << "0.0.0.0" << 8080;
    QTest::newRow("alle Adressen") << "[::]:9100" << true << "any" << 9100;
    QTest::newRow("IPv6 loopback") << "[::1]:1" << true << "::1" << 1;
    QTest::newRow("Port 0") << "0" << true << "127.0.0.1" << 0;
    QTest::newRow("hoechster Port") << "65535" << true << "127.0.0.1" << 65535;
    QTest::newRow("Port zu gross") << "65536" << false << "" << 0;
    QTest::newRow("negativ") << "-1" << false << "" << 0;
    QTest::newRow("kein Port") << "127.0.0.1:" << false << "" << 0;
    QTest::newRow("Text") << "http" << false << "" << 0;
    QTest::newRow("Name statt Adresse") << "localhost:80" << false << "" << 0;
    QTest::newRow("IPv6 ohne Klammern") << "::1:80" << false << "" << 0;
    QTest::newRow("IPv4 in Klammern") << "[127.0.0.1]:80" << false << "" << 0;
    QTest::newRow("leer") << "" << false << "" << 0;
}

void TstLive::listenRead() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    LiveAddress a;
    QString error;
    QCOMPARE(ReadListen(text, a, error), ok);
    if (!ok) {
        // The message has to begin with the option's name, so that the user sees which argument
        // was wrong.
        QVERIFY(error.startsWith(QStringLiteral("--listen")));
        return;
    }
    QFETCH(QString, address);
    QFETCH(int, port);
    QCOMPARE(a.address, address == QLatin1String("any") ? QHostAddress(QHostAddress::Any) : QHostAddress(address));
    QCOMPARE(AddressText(a.address, a.port), text.contains(QLatin1Char(':')) ? text : QStringLiteral("127.0.0.1:") + text);
    QCOMPARE(int(a.port), port);
}

// The steps share one path and build on each other: no file, a directory, then a file rewritten
// with different contents, and at last the good token left in place for the ReadLiveSetting calls
// at the end.
void TstLive::tokenFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("token"));
    QByteArray token;
    QString error;
    QVERIFY(!ReadToken(path, token, error));
    QVERIFY2(error.contains(QStringLiteral("kann nicht gelesen werden")), qPrintable(error));
    // German to its end, not the system's English.
    QVERIFY2(error.endsWith(QStringLiteral("Die Datei gibt es nicht.")), qPrintable(error));
    QVERIFY(!ReadToken(dir.path(), token, error));
    QVERIFY2(error.endsWith(QStringLiteral("Das ist keine gewöhnliche Datei.")), qPrintable(error));

    const QFileDevice::Permissions onlyMe = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Truncating keeps the tail of a longer earlier text out of the file. The mode is set after
    // writing because a file left readable to all by the umask would be refused for its mode
    // before its content counted. The file closes when the lambda ends, so the bytes are on disk
    // before ReadToken opens it. A QVERIFY failing in here leaves just the lambda.
    auto writeFile = [&](const QByteArray& b) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
        QVERIFY(f.setPermissions(onlyMe));
    };
    // A line break alone is no token: what remains after trimming is empty, and the error says so.
    writeFile("\n");
    QVERIFY(!ReadToken(path, token, error));
    QVERIFY(error.contains(QStringLiteral("leer")));
    // Blanks around the token are dropped, but one inside the line makes the file refused rather
    // than cutting the token at "geheim".
    writeFile("geheim mit blank\n");
    QVERIFY(!ReadToken(path, token, error));
    // Taken from this are the 15 characters between the leading blanks and the CR; the second line
    // is ignored. A file with Windows line ends therefore gives the same token as one without.
    writeFile("  s3cr3t-Token_01\r\nzweite Zeile\n");
    QVERIFY(ReadToken(path, token, error));
    QCOMPARE(token, QByteArray("s3cr3t-Token_01"));

    // The owner alone may not read it: the system's refusal, in German.
    if (::geteuid() != 0) {
        // Root reads a file whatever its mode bits say, so as root this refusal can't be brought
        // about and the step is left out.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        QVERIFY(!ReadToken(path, token, error));
        QVERIFY2(error.endsWith(QStringLiteral("Das Leserecht fehlt.")), qPrintable(error));
    }
    // ReadLiveSetting reads the same file again below and needs the owner's read right back.
    QVERIFY(QFile::setPermissions(path, onlyMe));

    LiveSetting e;
    QVERIFY(!ReadLiveSetting(QString(), path, e, error));        // a token for nothing
    QVERIFY(ReadLiveSetting(QStringLiteral("8080"), path, e, error));
    QVERIFY(e.enabled);
    QCOMPARE(e.token, QByteArray("s3cr3t-Token_01"));
    // Neither address nor token is a valid setting: the call succeeds with the service off. The
    // same e was enabled by the call before, so this also proves that an old value is reset.
    QVERIFY(ReadLiveSetting(QString(), QString(), e, error));
    QVERIFY(!e.enabled);
}

// The file's mode: the group may read and even change it (a service group, the
// administrators keeping the key); every user reading or changing it is refused, with the mend.
void TstLive::tokenFileMode_data() {
    // The last octal digit decides. 4 (read) is mended with o-r, 2 (write) with o-rw, and with
    // both, as in 0666, the write wording wins. The group digit changes nothing in the outcome:
    // 0660 is taken, 0622 is refused for its last 2.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("refusal");   // empty: taken
    QTest::newRow("0600") << 0600 << QString();
    QTest::newRow("0640 group reads") << 0640 << QString();
    QTest::newRow("0660 group writes") << 0660 << QString();
    QTest::newRow("0644 every user reads") << 0644 << QStringLiteral("darf jeder Benutzer dieses Rechners lesen; so schützt der "
                                                                   "Schlüssel nichts, und er wird nicht genommen. Abhilfe: chmod o-r");
    QTest::newRow("0604") << 0604 << QStringLiteral("lesen; so schützt der Schlüssel nichts, und er wird nicht genommen. "
                                                    "Abhilfe: chmod o-r");
    QTest::newRow("0602 every user writes") << 0602 << QStringLiteral("darf jeder Benutzer dieses Rechners ändern; so kann "
                                                                    "jeder seinen eigenen Schlüssel hineinschreiben, und er "
                                                                    "wird nicht genommen. Abhilfe: chmod o-rw");
    QTest::newRow("0666") << 0666 << QStringLiteral("darf jeder Benutzer dieses Rechners lesen und ändern; so kann jeder "
                                                    "seinen eigenen Schlüssel hineinschreiben, und er wird nicht genommen. "
                                                    "Abhilfe: chmod o-rw");
    QTest::newRow("0622") << 0622 << QStringLiteral("Rechners ändern; so kann jeder seinen eigenen Schlüssel hineinschreiben, "
                                                    "und er wird nicht genommen. Abhilfe: chmod o-rw");
}

// The refusal column holds the tail of the message without the path, and a row may give a shorter
// or longer piece of it. The test adds the quoted path, since the message ends in a chmod command
// meant to be copied whole.
void TstLive::tokenFileMode() {
    QFETCH(int, mode);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("token"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("s3cr3t\n");
    f.close();
    // The file is closed first, so its content is written out. chmod sets exactly the bits of the
    // row, whereas the mode given at creation would be cut by the umask.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    QByteArray token;
    QString error;
    const bool taken = ReadToken(path, token, error);
    if (refusal.isEmpty()) {
        QVERIFY2(taken, qPrintable(error));
        QCOMPARE(token, QByteArray("s3cr3t"));
        return;
    }
    QVERIFY(!taken);
    // A refused file must not hand its content over by the back door: the caller's token stays
    // empty although the file held a usable one.
    QVERIFY(token.isEmpty());
    QVERIFY2(error.endsWith(refusal + QStringLiteral(" \"%1\"").arg(path)), qPrintable(error));
    QVERIFY2(error.startsWith(QStringLiteral("Die Schlüsseldatei \"%1\" ").arg(path)), qPrintable(error));
}

// Length counts as well as bytes. "ab" agrees with "abc" as far as it goes, and "abcabc" agrees if
// the shorter text is read round and round; a comparison that forgot the length would accept one
// of them.
void TstLive::tokenCompare() {
    QVERIFY(TokenEqual("abc", "abc"));
    QVERIFY(!TokenEqual("abd", "abc"));
    QVERIFY(!TokenEqual("ab", "abc"));
    QVERIFY(!TokenEqual("abcabc", "abc"));    // the same bytes repeated
    QVERIFY(!TokenEqual("", "abc"));
    QVERIFY(!TokenEqual("", ""));             // no token never matches
}

// One state is carried through a whole life: nothing yet, readings, a run with values, a silent
// instrument, the end, a new run. The order matters, as later checks rest on earlier calls. The
// searched samples begin and end with a line break, so that "100" can't match inside "1000" and a
// name can't match inside a longer one or a comment line.
void TstLive::metricsFollowTheState() {
    V v;
    LiveState s(v);
    const QDateTime now = time("2026-12-16T10:00:03.750+01:00");
    QByteArray m = metricText(s, now);
    // No reading yet: the temperature series are absent, never 0.
    QVERIFY(!m.contains("tkv_temperature_celsius{"));
    // The TYPE line is there even without samples. That is why the check for absence looks for the
    // name followed by "{": the bare name would be found here.
    QVERIFY(m.contains("# TYPE tkv_temperature_celsius gauge\n"));
    QVERIFY(m.contains("\ntkv_instrument_connected 0\n"));
    QVERIFY(m.contains("\ntkv_run_active 0\n"));

    // 212 °F is (212 - 32) / 1.8 = 100 °C, the number expected below. The metric is in Celsius
    // whatever unit the reading came in.
    s.reading(read(0, 212, false));     // °F
    s.reading(read(1, 20.5));
    m = metricText(s, now);
    QVERIFY2(m.contains("\ntkv_temperature_celsius{channel=\"1\"} 100\n"), m.constData());
    QVERIFY(m.contains("\ntkv_temperature_celsius{channel=\"2\"} 20.5\n"));
    // now is 10:00:03.750 and the reading is from 10:00:01.250, hence 2.5 seconds. The age comes
    // from the time passed in, not from the system clock.
    QVERIFY(m.contains("\ntkv_reading_age_seconds{channel=\"1\"} 2.5\n"));
    QVERIFY(m.contains("\ntkv_records_total 2\n"));
    QVERIFY(m.contains("\ntkv_records_invalid_total 0\n"));
    // An invalid record has its own counter. m still holds the text made before this call, so the
    // check on it after this one concerns the earlier state.
    s.invalidRecord();
    QVERIFY(metricText(s, now).contains("\ntkv_records_invalid_total 1\n"));
    QVERIFY(m.contains("\ntkv_instrument_connected 1\n"));

    s.runStateChanged(running());
    // The status given to runStateChanged says 0 values; the 2 expected below comes from these two
    // calls. The value metric shows the later one, 22.5 and not 20.
    s.valueRecorded(wert(1, "2026-12-16T10:00:01.250+01:00", 20, 21));
    s.valueRecorded(wert(2, "2026-12-16T10:00:11.250+01:00", 22.5, 23));
    ConditionHit t;
    t.kind = ConditionKind::Watch;
    s.conditionMet(t);
    m = metricText(s, now);
    QVERIFY(m.contains("\ntkv_run_active 1\n"));
    QVERIFY(m.contains("\ntkv_run_values 2\n"));
    QVERIFY(m.contains("\ntkv_run_values_planned 100\n"));
    QVERIFY(m.contains("\ntkv_run_interval_seconds 10\n"));
    // 10:00:01.250 at +01:00 is 09:00:01.250 UTC, in Unix seconds 1797411601.25. The fraction must
    // survive and the number must not slip into exponent form. The last value lies one interval of
    // 10 seconds later.
    QVERIFY(m.contains("\ntkv_run_start_time_seconds 1797411601.25\n"));
    QVERIFY(m.contains("\ntkv_run_last_value_time_seconds 1797411611.25\n"));
    QVERIFY(m.contains("\ntkv_run_value_celsius{channel=\"1\"} 22.5\n"));
    QVERIFY(m.contains("\ntkv_condition_met{condition=\"watch\"} 1\n"));
    QVERIFY(m.contains("\ntkv_condition_met{condition=\"stop\"} 0\n"));
    // No end while the run goes: every reason 0.
    for (const char* reason : {"count_reached", "stop_condition", "stopped", "error"})
        QVERIFY2(m.contains("\ntkv_run_end_reason{reason=\"" + QByteArray(reason) + "\"} 0\n"), reason);

    // Silent instrument: "(kein)", so no temperature; the age stays.
    s.instrumentSilent(true, now);
    m = metricText(s, now);
    QVERIFY(!m.contains("tkv_temperature_celsius{"));
    QVERIFY(m.contains("tkv_reading_age_seconds{channel=\"2\"}"));
    QVERIFY(m.contains("\ntkv_instrument_connected 0\n"));

    // A new run forgets the conditions and values of the last.
    RunStatus end = running(2);
    // An ended run turns exactly its own reason to 1; the others stay in the text with 0, so a
    // query on them finds a series either way.
    end.runState = RunState::Ended;
    end.end = RunEnd::Stop;
    s.runStateChanged(end);
    m = metricText(s, now);
    QVERIFY(m.contains("\ntkv_run_active 0\n"));
    QVERIFY(m.contains("\ntkv_run_end_reason{reason=\"stopped\"} 1\n"));
    QVERIFY(m.contains("\ntkv_run_end_reason{reason=\"count_reached\"} 0\n"));
    s.runStateChanged(running());
    m = metricText(s, now);
    QVERIFY(m.contains("\ntkv_run_end_reason{reason=\"stopped\"} 0\n"));
    QVERIFY(m.contains("\ntkv_condition_met{condition=\"watch\"} 0\n"));
    QVERIFY(m.contains("\ntkv_run_values 0\n"));
    // A time of 0 would read as 1970, so the line is left out until there is a value, while the
    // count is a true 0 and stays.
    QVERIFY(!m.contains("\ntkv_run_last_value_time_seconds "));   // no value in the new run yet
}

// A condition hit counts only between the arming of a run and its end. The three parts feed the
// same kind of hit before, during and after, and look at what the metric and the JSON make of it.
void TstLive::conditionsOnlyInARun() {
    V v;
    LiveState s(v);
    const QDateTime now = time("2026-12-16T10:00:03.750+01:00");
    ConditionHit watch;
    watch.kind = ConditionKind::Watch;
    // The result is 1 for met, 0 for not met and -1 when the two texts disagree. As the callers
    // expect 0 or 1, a disagreement fails whichever they ask for.
    auto met = [&](const char* name) {
        const QByteArray m = metricText(s, now);
        const bool metric = m.contains("\ntkv_condition_met{condition=\"" + QByteArray(name) + "\"} 1\n");
        const bool state = json(stateJson(s, now)).value("conditions").toObject().value(QLatin1String(name)).toBool();
        // The page's "erfüllt" and the metric say the same.
        if (metric != state) return -1;
        return metric ? 1 : 0;
    };
    // The watch condition is checked on every record, also without a run: nothing is met.
    s.conditionMet(watch);
    QCOMPARE(met("watch"), 0);

    RunStatus armed = running();
    // Waiting for the start condition already belongs to the run, so a watch hit is kept before
    // the first value is taken. It must not spill over to the start condition.
    armed.runState = RunState::WaitForTrigger;
    s.runStateChanged(armed);
    s.conditionMet(watch);
    QCOMPARE(met("watch"), 1);
    QCOMPARE(met("start"), 0);

    // An ended run keeps what it met, and nothing after its end is added to it.
    RunStatus end = running(5);
    end.runState = RunState::Ended;
    end.end = RunEnd::CountReached;
    s.runStateChanged(end);
    ConditionHit stop;
    stop.kind = ConditionKind::Stop;
    s.conditionMet(stop);
    QCOMPARE(met("watch"), 1);
    QCOMPARE(met("stop"), 0);
}

void TstLive::metricsPassPromtool() {
    const QString promtool = QStandardPaths::findExecutable(QStringLiteral("promtool"));
    // Without promtool the test is reported as skipped, not as passed.
    if (promtool.isEmpty()) QSKIP("promtool fehlt (scripts/setup installiert es)");
    V v;
    LiveState s(v);
    const QDateTime now = QDateTime::currentDateTime();
    // The elements of a braced list are evaluated from left to right, so the first text is made of
    // the empty state and the lambda feeds it only afterwards. That gives promtool both shapes:
    // families without samples, and a run in which one channel has no value.
    const QList<QByteArray> texts = {metricText(s, now), [&] {
                                         s.reading(read(0, 71.6, false));
                                         s.runStateChanged(running());
                                         s.valueRecorded(wert(1, "2026-12-16T10:00:01.250+01:00", 71.6, 0, false));
                                         return metricText(s, now);
                                     }()};
    for (const QByteArray& text : texts) {
        QProcess p;
        p.start(promtool, {QStringLiteral("check"), QStringLiteral("metrics")});
        QVERIFY(p.waitForStarted());
        p.write(text);
        // promtool reads its standard input to the end; with the channel left open it would wait
        // for more and the 30 seconds would run out. What is already written is still delivered.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        // On failure the message carries promtool's output and the text it was given, since its
        // complaints mean little without the text.
        QVERIFY2(p.exitCode() == 0, (p.readAllStandardOutput() + p.readAllStandardError() + text).constData());
    }
}

// The shipped alerting rules name only metric families the service writes, label values
// included: a renamed metric would leave an alert that never fires.
void TstLive::alarmRulesNameTheMetrics() {
    QFile f(QStringLiteral(TKV_TEST_DATA "/../../docs/prometheus/tkv-alerts.yml"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString rules = QString::fromUtf8(f.readAll());
    V v;
    // A state without readings or a run is enough: the TYPE lines are written regardless of
    // samples, and conditions and end reasons appear with 0.
    const QByteArray text = metricText(LiveState(v), QDateTime::currentDateTime());
    QStringList names;
    // The pattern takes a name up to the first character that is neither a small letter nor an
    // underscore, such as "{" or a blank. A metric name with a digit would be cut short there.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("\\b(tkv_[a-z_]+)")).globalMatch(rules);
    while (it.hasNext()) names << it.next().captured(1);
    names.removeDuplicates();
    // If the rules were empty or the pattern matched nothing, the loop below would have nothing to
    // check and pass. The minimum of 6 names rules that out.
    QVERIFY2(names.size() >= 6, qPrintable(names.join(QLatin1Char(' '))));
    for (const QString& n : names)
        QVERIFY2(text.contains("# TYPE " + n.toLatin1() + ' '), qPrintable(n));
    // A wrong label value in a rule is no error to Prometheus; the expression just finds no
    // series. So the values are checked apart from the names.
    for (const char* label : {"condition=\"watch\"", "reason=\"error\"", "reason=\"stopped\"", "reason=\"stop_condition\""})
        QVERIFY2(text.contains(label), label);
}

// The enums travel as int and are cast back in the test, so they need no registration as meta
// types. An empty reason stands for a JSON null, not for an empty string.
void TstLive::runJsonPerState_data() {
    QTest::addColumn<int>("runState");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("reason");
    QTest::newRow("kein Lauf") << int(RunState::NoRun) << int(RunEnd::NotEnded) << "none" << "";
    QTest::newRow("Startzeit") << int(RunState::WarteAufStartZeit) << int(RunEnd::NotEnded) << "waiting_for_start_time" << "";
    QTest::newRow("Startbedingung") << int(RunState::WaitForTrigger) << int(RunEnd::NotEnded) << "waiting_for_condition" << "";
    QTest::newRow("laeuft") << int(RunState::Running) << int(RunEnd::NotEnded) << "running" << "";
    QTest::newRow("Anzahl") << int(RunState::Ended) << int(RunEnd::CountReached) << "ended" << "count_reached";
    QTest::newRow("Stopbedingung") << int(RunState::Ended) << int(RunEnd::StopCondition) << "ended" << "stop_condition";
    QTest::newRow("Stop") << int(RunState::Ended) << int(RunEnd::Stop) << "ended" << "stopped";
    QTest::newRow("Fehler") << int(RunState::Ended) << int(RunEnd::Error) << "ended" << "error";
}

void TstLive::runJsonPerState() {
    QFETCH(int, runState);
    QFETCH(int, end);
    QFETCH(QString, state);
    QFETCH(QString, reason);
    RunStatus s = running(17);
    s.runState = RunState(runState);
    s.end = RunEnd(end);
    // The time of the next value is handed in by the caller. It is checked for each row along with
    // start and values: runJson passes them on even for a state without a run.
    const QJsonObject o = json(runJson(s, time("2026-12-16T10:03:01.250+01:00")));
    QCOMPARE(o.value("state").toString(), state);
    QCOMPARE(o.value("end_reason").toString(), reason);
    // toString() gives an empty text for null, for "" and for a missing key alike. This line tells
    // them apart: without an end the key has to be there and be null.
    QCOMPARE(o.value("end_reason").isNull(), reason.isEmpty());
    QCOMPARE(o.value("values").toInt(), 17);
    if (state == QLatin1String("none")) {
        // No run: nothing of a series.
        for (const char* k : {"series", "description", "planned", "interval"})
            QVERIFY2(o.value(QLatin1String(k)).isNull(), k);
    } else {
        QCOMPARE(o.value("series").toString(), QStringLiteral("ofen1"));
        QCOMPARE(o.value("description").toString(), s.description);
        QCOMPARE(o.value("planned").toInt(), 100);
        QCOMPARE(o.value("interval").toDouble(), 10.0);
    }
    QCOMPARE(o.value("start").toString(), QStringLiteral("2026-12-16T10:00:01.250+01:00"));
    QCOMPARE(o.value("next").toString(), QStringLiteral("2026-12-16T10:03:01.250+01:00"));
}

// The numbers are picked for their form: a fraction, a negative below 1, a missing one, and large
// whole ones that must come without ".0" or an exponent. Lines end in CR LF, and times keep their
// milliseconds and offset.
void TstLive::csvLikeTheExport() {
    V v;
    v.KanalModus = 2;
    LiveState s(v);
    s.runStateChanged(running());
    // Before the first value the CSV is its header alone, not empty. The degree sign is two UTF-8
    // bytes, and the literal is split after them because C is a hex digit: written in one piece,
    // the escape would swallow it.
    QCOMPARE(s.csv(), QByteArray("Zeit,Nr,Kanal 1 (\xc2\xb0""C),Kanal 2 (\xc2\xb0""C)\r\n"));
    s.valueRecorded(wert(1, "2026-12-16T10:00:01.250+01:00", 20.5, 21));
    // Channel 2 is missing here, which gives an empty field after the comma. A 0 would be a
    // temperature nobody measured.
    s.valueRecorded(wert(2, "2026-12-16T10:00:11.251+01:00", -0.25, 0, false));
    s.valueRecorded(wert(3, "2026-12-16T10:00:21.249+01:00", 1150, -200));
    QCOMPARE(s.csv(), QByteArray("Zeit,Nr,Kanal 1 (\xc2\xb0""C),Kanal 2 (\xc2\xb0""C)\r\n"
                                 "2026-12-16T10:00:01.250+01:00,1,20.5,21\r\n"
                                 "2026-12-16T10:00:11.251+01:00,2,-0.25,\r\n"
                                 "2026-12-16T10:00:21.249+01:00,3,1150,-200\r\n"));
    const QJsonObject z = json(stateJson(s, time("2026-12-16T10:00:22+01:00")));
    // Index 0 is channel 1. Its mean is (20.5 - 0.25 + 1150) / 3, about 390.08, so all three
    // recorded values count in it.
    const QJsonObject st = z.value("statistics").toArray().at(0).toObject();
    QCOMPARE(st.value("min").toDouble(), -0.25);
    QCOMPARE(st.value("max").toDouble(), 1150.0);
    QCOMPARE(st.value("mean").toDouble(), (20.5 - 0.25 + 1150) / 3);
    QCOMPARE(z.value("run").toObject().value("values").toInt(), 3);
    // The next value is due one interval after the last one recorded: 10:00:21.249 plus 10
    // seconds. Counting from the start would give 31.250 instead, so the odd millisecond shows
    // which of the two is used.
    QCOMPARE(z.value("run").toObject().value("next").toString(), QStringLiteral("2026-12-16T10:00:31.249+01:00"));
    // The recorder's offset from UTC as its times carry it, in seconds east.
    QCOMPARE(z.value("utc_offset").toInt(), 3600);
    // The offset follows the time passed in, not the recorded values, which are still at +01:00:
    // 5.5 hours are 19800 seconds, and 5 hours west are -18000. The half hour would be lost if
    // whole hours were counted.
    QCOMPARE(json(stateJson(s, time("2026-12-16T14:30:22+05:30"))).value("utc_offset").toInt(), 19800);
    QCOMPARE(json(stateJson(s, time("2026-12-16T04:00:22-05:00"))).value("utc_offset").toInt(), -18000);
    // The run object inside the state is the one MQTT sends, byte for byte.
    QVERIFY(stateJson(s, time("2026-12-16T10:00:22+01:00"))
                .contains("\"run\":" + runJson(s.run(), s.nextValue(), s.runValues()) + '}'));
}


// type and contains are compared for status 200; other rows leave them empty. The values looked
// for come from the run and the one value that the test feeds in before it asks. Among the 404
// rows are a misspelt path, a way out of the root, plain and percent-encoded, and a path with a
// folder in front of the script's name.
void TstLive::requests_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("contains");
    QTest::newRow("Seite") << QByteArray("GET") << QByteArray("/") << 200 << QByteArray("text/html; charset=utf-8")
                           << QByteArray("<title>TKV \xe2\x80\x93 ofen1</title>");
    QTest::newRow("Metriken") << QByteArray("GET") << QByteArray("/metrics") << 200
                              << QByteArray("text/plain; version=0.0.4; charset=utf-8") << QByteArray("\ntkv_run_values 1\n");
    QTest::newRow("Zustand") << QByteArray("GET") << QByteArray("/api/state") << 200 << QByteArray("application/json")
                             << QByteArray("\"instrument\":\"TM 917\"");
    QTest::newRow("CSV") << QByteArray("GET") << QByteArray("/api/values.csv") << 200
                         << QByteArray("text/csv; charset=utf-8") << QByteArray("\r\n2026-12-16T10:00:01.250+01:00,1,20.5,21\r\n");
    QTest::newRow("Bibliothek") << QByteArray("GET") << QByteArray("/dygraph.min.js") << 200
                                << QByteArray("text/javascript; charset=utf-8") << QByteArray("Dygraph");
    // The page takes the program's curve colours.
    QTest::newRow("Farben") << QByteArray("GET") << QByteArray("/seite.css") << 200 << QByteArray("text/css; charset=utf-8")
                            << CurveColour::Channel1.name().toLatin1() + ';';
    QTest::newRow("Farbe 2") << QByteArray("GET") << QByteArray("/seite.css") << 200 << QByteArray("text/css; charset=utf-8")
                             << CurveColour::Channel2.name().toLatin1() + ';';
    QTest::newRow("HEAD") << QByteArray("HEAD") << QByteArray("/api/state") << 200 << QByteArray("application/json") << QByteArray();
    QTest::newRow("POST") << QByteArray("POST") << QByteArray("/api/state") << 405 << QByteArray() << QByteArray();
    QTest::newRow("PUT") << QByteArray("PUT") << QByteArray("/") << 405 << QByteArray() << QByteArray();
    QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray("/metrics") << 405 << QByteArray() << QByteArray();
    QTest::newRow("unbekannt") << QByteArray("GET") << QByteArray("/api/stat") << 404 << QByteArray() << QByteArray();
    QTest::newRow("Datei") << QByteArray("GET") << QByteArray("/../../etc/passwd") << 404 << QByteArray() << QByteArray();
    QTest::newRow("kodiert") << QByteArray("GET") << QByteArray("/%2e%2e/%2e%2e/etc/passwd") << 404 << QByteArray() << QByteArray();
    QTest::newRow("Quelle") << QByteArray("GET") << QByteArray("/live/seite.js") << 404 << QByteArray() << QByteArray();
}

// Every row gets a service of its own, filled before the request is sent, so the answer can't
// depend on the rows before it.
void TstLive::requests() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, contains);
    Service d;
    QVERIFY(d.ok);
    d.d->runStateChanged(running());
    d.d->valueRecorded(wert(1, "2026-12-16T10:00:01.250+01:00", 20.5, 21));
    const HttpResponse a = fetch(d.port, method, path, method == "POST" ? "Content-Type: text/plain\r\nContent-Length: 0\r\n" : "");
    QCOMPARE(a.status, status);
    // HTTP requires a 405 to name the methods that are allowed.
    if (status == 405) QCOMPARE(a.headerValue("Allow"), QByteArray("GET, HEAD"));
    if (status != 200) {
        // "root:" is how a passwd file usually begins; finding it would mean that a path had led
        // out to the file system.
        QVERIFY(!a.content.contains("root:"));
        return;
    }
    QCOMPARE(a.headerValue("Content-Type"), type);
    if (method == "HEAD") {
        QVERIFY(a.content.isEmpty());
        // HEAD announces the length of the body that GET would bring but sends none. The bound of
        // 100 shows that the real length is given and not the 0 of the empty body.
        QVERIFY(a.headerValue("Content-Length").toInt() > 100);
        return;
    }
    QCOMPARE(a.headerValue("Content-Length").toInt(), a.content.size());
    QVERIFY2(a.content.contains(contains), a.content.left(400).constData());
}

// The key is "geheim". The wrong ones are close to it: "geheiM" differs in the case of one letter,
// "geheim2" has one character more. Basic is refused even with the right word behind it. The
// scheme and the header's name may be in small letters, and the address may carry the key in place
// of the header.
void TstLive::key_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("status");
    QTest::newRow("ohne") << QByteArray("/api/state") << QByteArray() << 401;
    QTest::newRow("falsch") << QByteArray("/api/state") << QByteArray("Authorization: Bearer geheiM\r\n") << 401;
    QTest::newRow("falsch in der Adresse") << QByteArray("/metrics?token=geheim2") << QByteArray() << 401;
    QTest::newRow("Basic") << QByteArray("/api/state") << QByteArray("Authorization: Basic geheim\r\n") << 401;
    QTest::newRow("Strom ohne") << QByteArray("/api/events") << QByteArray() << 401;
    QTest::newRow("Bearer") << QByteArray("/api/state") << QByteArray("Authorization: Bearer geheim\r\n") << 200;
    QTest::newRow("bearer klein") << QByteArray("/metrics") << QByteArray("authorization: bearer geheim\r\n") << 200;
    QTest::newRow("in der Adresse") << QByteArray("/?token=geheim") << QByteArray() << 200;
}

// The header column brings its own line end, as it goes into the request as it stands. A browser
// loading the page's script sends no Authorization header of its own accord, so a page opened with
// the key in its address must put the key into the links it writes.
void TstLive::key() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, header);
    QFETCH(int, status);
    Service d("geheim");
    QVERIFY(d.ok);
    const HttpResponse a = fetch(d.port, "GET", path, header);
    QCOMPARE(a.status, status);
    if (status == 401) {
        QVERIFY(a.headerValue("WWW-Authenticate").startsWith("Bearer"));
        // A refusal must not give away what it guards: neither a metric name nor the brace of a
        // JSON object may be in it.
        QVERIFY(!a.content.contains("tkv_") && !a.content.contains('{'));
    }
    // The page hands the token on to its own parts.
    if (path.startsWith("/?")) QVERIFY(a.content.contains("/seite.js?token=geheim"));
}

void TstLive::eventStream() {
    Service d;
    QVERIFY(d.ok);
    // The run is set before the client connects, so it can reach the client only through the state
    // sent at the start of the stream, not as a later change.
    d.d->runStateChanged(running());
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, d.port);
    QVERIFY(s.waitForConnected(3000));
    s.write("GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray readBack;
    // What arrives is gathered and searched as a whole, since an event may come split over several
    // reads. Between tries the event loop runs, which lets both ends work. After 3 seconds the
    // test counts as failed, though the return leaves just the lambda.
    auto wait = [&](const QByteArray& was) {
        QTRY_VERIFY_WITH_TIMEOUT((readBack += s.readAll()).contains(was), 3000);
    };
    wait("\r\n\r\n");
    QVERIFY(readBack.startsWith("HTTP/1.1 200"));
    QVERIFY(readBack.contains("Content-Type: text/event-stream"));
    // The state first, the run in it.
    wait("event: state\ndata: {");
    QVERIFY(readBack.contains("\"state\":\"running\""));
    QCOMPARE(d.d->streams(), 1);

    // Emptied so that the waits below can't be met by the first state. From here on it isn't
    // emptied again: the state following the value may already have come in the same read as the
    // value.
    readBack.clear();
    d.d->reading(read(1, 23.5));
    wait("event: reading\ndata: {\"channel\":2,");
    d.d->valueRecorded(wert(1, "2026-12-16T10:00:01.250+01:00", 20.5, 21));
    // The whole event is compared, up to the blank line that ends it; without that line an event
    // stream client would not deliver it.
    wait("event: value\ndata: {\"channel1\":20.5,\"channel2\":21,\"n\":1,\"time\":\"2026-12-16T10:00:01.250+01:00\"}\n\n");
    wait("\"values\":1");    // a state follows the value
    s.disconnectFromHost();
    QTRY_COMPARE(d.d->streams(), 0);
}

void TstLive::tooLongHeader() {
    Service d;
    QVERIFY(d.ok);
    const QByteArray start = "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Fuellung: ";
    // A head just inside 8 KiB is served, in one piece and in small pieces.
    const QByteArray tight = start + QByteArray(8192 - start.size() - 25, 'a') + "\r\nConnection: close\r\n\r\n";
    // The filling is 25 bytes short of the limit and the ending adds 23, so the head has 8192 - 25
    // + 23 = 8190 bytes, 2 below the limit.
    QVERIFY(tight.size() <= 8192);
    QCOMPARE(raw(d.port, tight).status, 200);
    // A request to switch to a WebSocket is not served: the connection goes.
    const HttpResponse ws = raw(d.port, "GET /api/ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QVERIFY(ws.to);
    QVERIFY(ws.status != 101);
    // Waiting for 0 makes sure that the connections used so far are really gone and not just
    // answered.
    QTRY_COMPARE(d.d->connections()->openCount(), 0);
    const HttpResponse large = raw(d.port, start + QByteArray(9 * 1024, 'a') + "\r\n\r\n");
    QCOMPARE(large.status, 431);
    QVERIFY(large.to);
    // Sent slowly the head is still counted as a whole.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, d.port);
    QVERIFY(s.waitForConnected(3000));
    // The head starts with 54 bytes and grows by 1000 a round: 8054 after the eighth piece, 9054
    // after the ninth, which is over 8192. No blank line is ever sent, so the 431 has to come
    // while the head is unfinished.
    s.write(start);
    QByteArray readBack;
    for (int i = 0; i < 10 && s.state() == QAbstractSocket::ConnectedState; ++i) {
        s.write(QByteArray(1000, 'b'));
        // The pause lets the event loop send the piece and the service count it before the next
        // one; otherwise the pieces could arrive as one.
        QTest::qWait(20);
        readBack += s.readAll();
    }
    QTRY_VERIFY((readBack += s.readAll()).startsWith("HTTP/1.1 431"));
}

// The limit is checked from both sides: the service's own counters, and what the 100 clients see
// of it.
void TstLive::atMostSixtyFourConnections() {
    Service d;
    QVERIFY(d.ok);
    std::vector<std::unique_ptr<QTcpSocket>> all;
    for (int i = 0; i < 100; ++i) {
        all.push_back(std::make_unique<QTcpSocket>());
        all.back()->connectToHost(QHostAddress::LocalHost, d.port);
    }
    // Some connections may still be on their way, so the test first waits until each is either
    // open or refused. Only then is the 64 final: 64 + 36 = 100.
    QTRY_COMPARE_WITH_TIMEOUT(d.d->connections()->openCount() + d.d->connections()->refused(), 100, 5000);
    QCOMPARE(d.d->connections()->openCount(), 64);
    // The 36 beyond the limit are closed at once.
    QTRY_COMPARE_WITH_TIMEOUT(int(std::count_if(all.begin(), all.end(),
                                                 [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; })),
                              36, 5000);
    // The others are served.
    int served = 0;
    for (auto& s : all) {
        if (s->state() != QAbstractSocket::ConnectedState) continue;
        s->write("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
    // peek leaves the bytes in the socket, so an answer counted in one try is counted again in the
    // next. Had they been read out, a later try would find fewer than 64. "HTTP/1.1 200" is
    // exactly the 12 bytes looked at.
    QTRY_VERIFY_WITH_TIMEOUT(
        (served = int(std::count_if(all.begin(), all.end(), [](const auto& s) {
             return s->bytesAvailable() > 0 && s->peek(12) == "HTTP/1.1 200";
         }))) == 64,
        5000);
    // Destroying the sockets closes them, and the service has to notice and free all 64 places.
    all.clear();
    QTRY_COMPARE(d.d->connections()->openCount(), 0);
    // Room again afterwards.
    QCOMPARE(fetch(d.port, "GET", "/api/state").status, 200);
}

void TstLive::idleAndNotReadingStream() {
    LiveLimits g;
    // Small limits keep the test short: 300 ms without traffic, and 64 KiB waiting to be sent to
    // one client.
    g.idleMs = 300;
    g.backlogMax = 64 * 1024;
    Service d({}, g);
    QVERIFY(d.ok);
    // Idle: closed after the idle time (on the service's clock), not a moment before.
    QTcpSocket still;
    still.connectToHost(QHostAddress::LocalHost, d.port);
    QVERIFY(still.waitForConnected(3000));
    // The clock may move only after the service has taken the connection; moved earlier, the 299
    // ms would pass before the idle time had begun.
    QTRY_COMPARE(d.d->connections()->openCount(), 1);
    d.clock.advance(299);
    QCOMPARE(d.d->connections()->openCount(), 1);
    d.clock.advance(1);
    QTRY_COMPARE_WITH_TIMEOUT(still.state(), QAbstractSocket::UnconnectedState, 10000);

    // A stream client that never reads (small receive buffer, nothing read) beside one
    // that reads.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // A plain socket is used because a QTcpSocket takes data in by itself whenever the event loop
    // runs. With this one the data stays in the kernel until somebody reads it.
    QVERIFY(fd >= 0);
    // Set before connecting, since the size bears on the window agreed on then. The smaller it is,
    // the sooner the data piles up on the service's side.
    int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in enabled{};
    enabled.sin_family = AF_INET;
    enabled.sin_port = htons(d.port);
    enabled.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QVERIFY(::connect(fd, reinterpret_cast<sockaddr*>(&enabled), sizeof enabled) == 0);
    const char request[] = "GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // The terminating zero of the literal is left out; it is no part of the request.
    QVERIFY(::send(fd, request, sizeof request - 1, 0) > 0);
    QTcpSocket reader;
    reader.connectToHost(QHostAddress::LocalHost, d.port);
    QVERIFY(reader.waitForConnected(3000));
    reader.write("GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QTRY_COMPARE(d.d->streams(), 2);
    d.d->runStateChanged(running());
    qint64 readBack = 0;
    // The loop ends as soon as a stream is dropped. The 20000 is a ceiling, so that a limit that
    // doesn't work fails the check below instead of looping forever.
    for (int n = 1; n <= 20000 && d.d->streams() == 2; ++n) {
        d.d->valueRecorded(wert(n, "2026-12-16T10:00:01.250+01:00", 20.5 + n, 21));
        // The pause lets the service send and the reader take in what has come. Without it nothing
        // would leave during the loop, and the reader's backlog would grow just like that of the
        // silent client.
        if (n % 50 == 0) {
            QTest::qWait(5);
            readBack += reader.readAll().size();
        }
    }
    QCOMPARE(d.d->streams(), 1);   // only the one that does not read went
    QVERIFY(reader.state() == QAbstractSocket::ConnectedState);
    d.d->valueRecorded(wert(20001, "2026-12-16T10:00:02.250+01:00", 1, 2));
    // Each try adds what has newly arrived and then tests the sum. More than 100000 bytes is above
    // the 65536 of the limit, which shows that the limit is on what waits unsent and not on the
    // total a stream may carry.
    QTRY_VERIFY((readBack += reader.readAll().size(), reader.bytesAvailable() == 0 && readBack > 100000));
    ::close(fd);
}

void TstLive::addressTaken() {
    Service first;
    QVERIFY(first.ok);
    V v;
    LiveSetting e;
    e.enabled = true;
    // The second service gets the port the first one already holds; its address stays at the
    // default, which the message shows as 127.0.0.1.
    e.where.port = first.port;
    LiveService secondOne(v, first.clock, e);
    QString error;
    // A taken address is reported by the return value and a complete German sentence part with
    // address and port, ready to be shown to the user as it is.
    QVERIFY(!secondOne.start(error));
    QCOMPARE(error, QStringLiteral("Adresse belegt: 127.0.0.1:%1").arg(first.port));
}

// This gives the tests a QCoreApplication, whose event loop the sockets need, without asking for a
// display. The moc file is included below because the class with Q_OBJECT is defined in a .cpp.
QTEST_GUILESS_MAIN(TstLive)
#include "tst_live.moc"
