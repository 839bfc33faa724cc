#include "live/Metrics.h"

#include "base/core/Version.h"
#include "live/RunNames.h"
#include "live/LiveState.h"

#include <QLocale>

namespace {

double inCelsius(double wert, bool celsius) { return celsius ? wert : (wert - 32.0) * 5.0 / 9.0; }

QByteArray number(double x) { return QByteArray::number(x, 'g', QLocale::FloatingPointShortest); }

class Text {
public:
    void family(const char* name, const char* type, const char* help) {
        name_ = name;
        out += "# HELP ";
        out += name;
        out += ' ';
        out += help;
        out += "\n# TYPE ";
        out += name;
        out += ' ';
        out += type;
        out += '\n';
    }
    void wert(double x, const QByteArray& labels = {}) {
        out += name_;
        if (!labels.isEmpty()) out += '{' + labels + '}';
        out += ' ';
        out += number(x);
        out += '\n';
    }
    QByteArray out;

private:
    QByteArray name_;
};

QByteArray kanal(int k) { return "channel=\"" + QByteArray::number(k + 1) + '"'; }

// A label value as the format escapes it: backslash, double quote and line feed.
QByteArray labelWert(const QString& text) {
    QByteArray b = text.toUtf8();
    b.replace('\\', "\\\\");
    b.replace('"', "\\\"");
    b.replace('\n', "\\n");
    return b;
}

}  // namespace

QByteArray metricText(const LiveState& s, const QDateTime& now) {
    Text t;
    t.out.reserve(3000);
    t.family("tkv_temperature_celsius", "gauge", "Last reading of the channel in degrees Celsius.");
    for (int k = 0; k < 2; ++k) {
        if (s.channelCurrent(k)) t.wert(inCelsius(s.kanal(k).wert, s.kanal(k).celsius), kanal(k));
    }
    t.family("tkv_reading_age_seconds", "gauge", "Seconds since the channel's last reading.");
    for (int k = 0; k < 2; ++k) {
        if (s.kanal(k).has) t.wert(double(s.kanal(k).time.msecsTo(now)) / 1000.0, kanal(k));
    }
    t.family("tkv_instrument_connected", "gauge", "1 while the port is open and the instrument sends.");
    t.wert(s.connected() ? 1 : 0);
    t.family("tkv_records_total", "counter", "Lines received that were records.");
    t.wert(double(s.records()));
    t.family("tkv_records_invalid_total", "counter", "Lines received that were not records.");
    t.wert(double(s.recordsInvalid()));

    const RunStatus& run = s.run();
    t.family("tkv_run_active", "gauge", "1 while a run is armed or running.");
    t.wert(s.runActive() ? 1 : 0);
    t.family("tkv_run_values", "gauge", "Values recorded by the run so far.");
    t.wert(s.runValues());
    t.family("tkv_run_values_planned", "gauge", "Values the run is to record.");
    t.wert(run.scheduled);
    t.family("tkv_run_interval_seconds", "gauge", "Seconds between two values of the run.");
    t.wert(run.interval);
    t.family("tkv_run_start_time_seconds", "gauge", "Start of the run as Unix time.");
    if (run.start.isValid()) t.wert(double(run.start.toMSecsSinceEpoch()) / 1000.0);
    t.family("tkv_run_end_reason", "gauge", "1 for the reason the last run ended by; all 0 while none has ended.");
    const RunEnd end = run.runState == RunState::Ended ? run.end : RunEnd::NotEnded;
    for (const RunEnd e : {RunEnd::CountReached, RunEnd::StopCondition, RunEnd::Stop, RunEnd::Error})
        t.wert(end == e ? 1 : 0, QByteArray("reason=\"") + runEndName(e) + '"');
    const RecordedValue& w = s.letzterWert();
    t.family("tkv_run_last_value_time_seconds", "gauge", "Time of the run's last recorded value as Unix time.");
    if (w.no > 0 && w.time.isValid()) t.wert(double(w.time.toMSecsSinceEpoch()) / 1000.0);
    t.family("tkv_run_value_celsius", "gauge", "Last value recorded by the run in degrees Celsius.");
    for (int k = 0; k < 2; ++k) {
        if (w.no > 0 && w.has[k]) t.wert(inCelsius(w.wert[k], w.celsius), kanal(k));
    }
    t.family("tkv_condition_met", "gauge", "1 once the condition was met in this run.");
    t.wert(s.condition(ConditionKind::Start) ? 1 : 0, "condition=\"start\"");
    t.wert(s.condition(ConditionKind::Stop) ? 1 : 0, "condition=\"stop\"");
    t.wert(s.condition(ConditionKind::Watch) ? 1 : 0, "condition=\"watch\"");
    t.family("tkv_build_info", "gauge", "Version of the program.");
    t.wert(1, "version=\"" + labelWert(VersionText()) + '"');
    return t.out;
}
