#include "live/LiveState.h"

#include "live/LiveJson.h"

#include "base/core/V.h"
#include "files/core/CsvConvert.h"
#include "files/core/CsvExport.h"

#include <algorithm>

LiveState::LiveState(const V& v) : v_(v), values_(2) {}

void LiveState::reading(const Reading& a) {
    if (a.kanal < 0 || a.kanal > 1) return;
    LiveChannel& k = channels_[size_t(a.kanal)];
    k.has = true;
    k.wert = a.wert;
    k.celsius = a.celsius;
    k.text = a.text;
    k.time = a.time;
    ++records_;
    // A record proves the port open and the instrument talking.
    portOpen_ = true;
    silent_ = false;
}

void LiveState::instrumentSilent(bool silent, const QDateTime&) { silent_ = silent; }

void LiveState::portChanged(bool open, const QString&) { portOpen_ = open; }

bool LiveState::runActive() const { return ::runActive(run_.runState); }

void LiveState::runStateChanged(const RunStatus& s) {
    if (::newRun(run_, s)) newRun();
    run_ = s;
    valuesInRun_ = std::max(valuesInRun_, s.values);
}

void LiveState::newRun() {
    valuesInRun_ = 0;
    condition_ = {};
    statistics_ = {};
    last_ = RecordedValue{};
    for (auto& slot : values_) slot.clear();
    times_.clear();
    firstNo_ = 0;
}

int LiveState::runValues() const { return std::max(valuesInRun_, run_.values); }

void LiveState::valueRecorded(const RecordedValue& w) {
    last_ = w;
    ++valuesInRun_;
    for (int k = 0; k < 2; ++k) {
        if (!w.has[k]) continue;
        LiveStatistics& s = statistics_[size_t(k)];
        s.min = s.count == 0 ? w.wert[k] : std::min(s.min, w.wert[k]);
        s.max = s.count == 0 ? w.wert[k] : std::max(s.max, w.wert[k]);
        s.sum += w.wert[k];
        ++s.count;
    }
    if (firstNo_ == 0) firstNo_ = w.no;
    const int i = w.no - firstNo_;
    if (i < 0 || i >= MAX_SAMPLES) return;
    for (int k = 0; k < 2; ++k) {
        std::vector<double>& slot = values_[size_t(k)];
        if (int(slot.size()) <= i) slot.resize(size_t(i) + 1, KEIN_WERT);
        slot[size_t(i)] = w.has[k] ? w.wert[k] : KEIN_WERT;
    }
    if (int(times_.size()) <= i) times_.resize(size_t(i) + 1);
    times_[size_t(i)] = TimeStamps::fromDateTime(w.time);
}

void LiveState::conditionMet(const ConditionHit& t) {
    // The watch condition is checked on every record, with a run or without; what is kept
    // is what happened in the run (a run that ended keeps what it met).
    if (runActive()) condition_[size_t(t.kind)] = true;
}

QDateTime LiveState::nextValue() const { return ::nextValue(run_, last_, runValues()); }

bool LiveState::twoChannel() const { return v_.KanalModus == 2; }

bool LiveState::seriesCelsius() const { return last_.no > 0 ? last_.celsius : v_.Celsius; }

QByteArray LiveState::csv() const {
    if (firstNo_ > 1) {
        // The run appends to a series that held values before: the CSV covers the whole
        // series, so it comes from the series files as the export reads them.
        QList<CsvConvert::Location> found;
        QString error;
        CsvConvert::Series s;
        if (CsvConvert::find(run_.series, found, error) && found.size() == 1 &&
            CsvConvert::load(found.front(), s, error)) {
            return CsvExport::build(CsvExport::SeriesFromV(*s.v), s.tim).csv;
        }
        return CsvExport::headerLine(seriesCelsius());
    }
    CsvExport::Series s;
    s.intervallZeit = run_.interval;
    s.values = &values_;
    s.count = int(times_.size());
    s.celsius = seriesCelsius();
    TimeStamps::TimReading tim;
    tim.result = TimeStamps::TimReading::Result::Valid;
    tim.times = times_;
    return CsvExport::build(s, tim).csv;
}
