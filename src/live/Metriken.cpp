#include "live/Metriken.h"

#include "base/core/Version.h"
#include "live/LaufNamen.h"
#include "live/LiveStand.h"

#include <QLocale>

namespace {

double inCelsius(double wert, bool celsius) { return celsius ? wert : (wert - 32.0) * 5.0 / 9.0; }

QByteArray zahl(double x) { return QByteArray::number(x, 'g', QLocale::FloatingPointShortest); }

class Text {
public:
    void familie(const char* name, const char* typ, const char* hilfe) {
        name_ = name;
        out += "# HELP ";
        out += name;
        out += ' ';
        out += hilfe;
        out += "\n# TYPE ";
        out += name;
        out += ' ';
        out += typ;
        out += '\n';
    }
    void wert(double x, const QByteArray& labels = {}) {
        out += name_;
        if (!labels.isEmpty()) out += '{' + labels + '}';
        out += ' ';
        out += zahl(x);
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

QByteArray metrikText(const LiveStand& s, const QDateTime& jetzt) {
    Text t;
    t.out.reserve(3000);
    t.familie("tkv_temperature_celsius", "gauge", "Last reading of the channel in degrees Celsius.");
    for (int k = 0; k < 2; ++k) {
        if (s.kanalAktuell(k)) t.wert(inCelsius(s.kanal(k).wert, s.kanal(k).celsius), kanal(k));
    }
    t.familie("tkv_reading_age_seconds", "gauge", "Seconds since the channel's last reading.");
    for (int k = 0; k < 2; ++k) {
        if (s.kanal(k).hat) t.wert(double(s.kanal(k).zeit.msecsTo(jetzt)) / 1000.0, kanal(k));
    }
    t.familie("tkv_instrument_connected", "gauge", "1 while the port is open and the instrument sends.");
    t.wert(s.verbunden() ? 1 : 0);
    t.familie("tkv_records_total", "counter", "Lines received that were records.");
    t.wert(double(s.saetze()));
    t.familie("tkv_records_invalid_total", "counter", "Lines received that were not records.");
    t.wert(double(s.saetzeUngueltig()));

    const RunStatus& lauf = s.lauf();
    t.familie("tkv_run_active", "gauge", "1 while a run is armed or running.");
    t.wert(s.laufAktiv() ? 1 : 0);
    t.familie("tkv_run_values", "gauge", "Values recorded by the run so far.");
    t.wert(s.laufWerte());
    t.familie("tkv_run_values_planned", "gauge", "Values the run is to record.");
    t.wert(lauf.geplant);
    t.familie("tkv_run_interval_seconds", "gauge", "Seconds between two values of the run.");
    t.wert(lauf.intervall);
    t.familie("tkv_run_start_time_seconds", "gauge", "Start of the run as Unix time.");
    if (lauf.start.isValid()) t.wert(double(lauf.start.toMSecsSinceEpoch()) / 1000.0);
    t.familie("tkv_run_end_reason", "gauge", "1 for the reason the last run ended by; all 0 while none has ended.");
    const RunEnd ende = lauf.zustand == RunState::Beendet ? lauf.ende : RunEnd::Keins;
    for (const RunEnd e : {RunEnd::AnzahlErreicht, RunEnd::StopBedingung, RunEnd::Stop, RunEnd::Fehler})
        t.wert(ende == e ? 1 : 0, QByteArray("reason=\"") + laufEndeName(e) + '"');
    const RecordedValue& w = s.letzterWert();
    t.familie("tkv_run_last_value_time_seconds", "gauge", "Time of the run's last recorded value as Unix time.");
    if (w.nr > 0 && w.zeit.isValid()) t.wert(double(w.zeit.toMSecsSinceEpoch()) / 1000.0);
    t.familie("tkv_run_value_celsius", "gauge", "Last value recorded by the run in degrees Celsius.");
    for (int k = 0; k < 2; ++k) {
        if (w.nr > 0 && w.hat[k]) t.wert(inCelsius(w.wert[k], w.celsius), kanal(k));
    }
    t.familie("tkv_condition_met", "gauge", "1 once the condition was met in this run.");
    t.wert(s.bedingung(ConditionKind::Start) ? 1 : 0, "condition=\"start\"");
    t.wert(s.bedingung(ConditionKind::Stop) ? 1 : 0, "condition=\"stop\"");
    t.wert(s.bedingung(ConditionKind::Ueberwachung) ? 1 : 0, "condition=\"watch\"");
    t.familie("tkv_build_info", "gauge", "Version of the program.");
    t.wert(1, "version=\"" + labelWert(VersionText()) + '"');
    return t.out;
}
