#pragma once
// What the live service knows of the instrument link and the run: everything the watchers
// are told, kept as it stands now, plus the recorded values of the current run (for the
// curve and the CSV). Plain data, filled only through the Watcher calls; the page, the
// metrics and the JSON read it.

#include "base/core/Watcher.h"
#include "files/core/TimeStamps.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct V;

struct LiveChannel {
    bool has = false;            // a reading came since the program started
    double wert = 0;             // as the instrument sent it
    bool celsius = true;
    QString text;
    QDateTime time;
};

struct LiveStatistics {
    int count = 0;
    double min = 0, max = 0, sum = 0;
    double mean() const { return count > 0 ? sum / count : 0; }
};

class LiveState final : public Watcher {
public:
    // v: the shared state, read for what the watchers are not told (instrument type,
    // temperature limits, the series' unit and channel mode).
    explicit LiveState(const V& v);

    void reading(const Reading& a) override;
    void instrumentSilent(bool silent, const QDateTime& since) override;
    void portChanged(bool open, const QString& text) override;
    void runStateChanged(const RunStatus& state) override;
    void valueRecorded(const RecordedValue& w) override;
    void conditionMet(const ConditionHit& t) override;

    void invalidRecord() override { ++recordsInvalid_; }

    const V& v() const { return v_; }
    const LiveChannel& kanal(int k) const { return channels_[size_t(k)]; }
    // The channel shows a reading (else "(kein)": none yet, the instrument is silent or
    // its port went away).
    bool channelCurrent(int k) const { return channels_[size_t(k)].has && connected(); }
    bool connected() const { return portOpen_ && !silent_; }
    uint64_t records() const { return records_; }
    uint64_t recordsInvalid() const { return recordsInvalid_; }

    const RunStatus& run() const { return run_; }
    bool runActive() const;
    int runValues() const;
    // When the next value is due (invalid when none is due).
    QDateTime nextValue() const;
    // The condition was met in the run (armed or recording); never without a run.
    bool condition(ConditionKind a) const { return condition_[size_t(a)]; }
    const LiveStatistics& statistics(int k) const { return statistics_[size_t(k)]; }
    // The last recorded value (its nr is 0 before the first).
    const RecordedValue& letzterWert() const { return last_; }
    bool twoChannel() const;
    bool seriesCelsius() const;

    // The run's values as "Export als CSV" writes them for the series.
    QByteArray csv() const;

private:
    void newRun();

    const V& v_;
    std::array<LiveChannel, 2> channels_{};
    bool portOpen_ = false;
    bool silent_ = false;
    uint64_t records_ = 0, recordsInvalid_ = 0;

    RunStatus run_;
    int valuesInRun_ = 0;
    std::array<bool, 3> condition_{};
    std::array<LiveStatistics, 2> statistics_{};
    RecordedValue last_;

    // The values of this run, Werte[slot][nr - 1], with their times; firstNo_ is the nr of
    // the first (1 unless the run appends to a series that held values before).
    std::vector<std::vector<double>> values_;
    std::vector<TimeStamps::Moment> times_;
    int firstNo_ = 0;
};
