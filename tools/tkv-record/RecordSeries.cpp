#include "RecordSeries.h"

#include "RecordParts.h"
#include "base/core/Messages.h"
#include "base/core/V.h"
#include "files/core/BaseName.h"
#include "files/core/ItemReader.h"
#include "base/core/Statistics.h"

#include <QDateTime>
#include <QFileInfo>

RecordSeries::RecordSeries(V& v, Messages& msg, RecordParameter& parameter, Statistics& statistics)
    : v_(v), msg_(msg), parameter_(parameter), statistics_(statistics) {}

bool RecordSeries::name(const QString& path) {
    v_.BasisName = BaseName::Base(path);
    const QString dat = BaseName::Find(v_.BasisName, QStringLiteral("DAT"));
    const QString hed = BaseName::Find(v_.BasisName, QStringLiteral("HED"));
    v_.DatName = dat.isEmpty() ? BaseName::DatPath(v_.BasisName) : dat;
    v_.HedName = hed.isEmpty() || hed == BaseName::HedPath(v_.BasisName) ? QString() : hed;
    v_.DateiOffen = true;
    return !dat.isEmpty() || !hed.isEmpty();
}

bool RecordSeries::openFile() { return ReadHedFile() == 0; }

void RecordSeries::newDefaults() {
    // The fields of the window as it starts, and the conditions of "Neu".
    HeaderFields::startFields(parameter_.fields);
    HeaderFields::newConditions(v_, parameter_.fields, *this);
    header_ = HedData{};
    parameter_.SetStartJetzt();
}

bool RecordSeries::create() {
    v_.HedName.clear();
    if (OpenDatFile(DatNeu) == -1) return false;
    // The header holds the fields as given (defaults and options), so a series that never
    // started, stopped while it waited for its start time, opens with them.
    parameter_.ReadParameter();
    statistics_.ResetStatistik();
    const int written = WriteHedFile();
    CloseDatFile();
    return written != -1;
}

void RecordSeries::showTriggerModus(int entry, int mode) {
    if (mode == 0) parameter_.fields.setText(ThresholdField(entry), QStringLiteral("-"));
}

int RecordSeries::WriteHedFile() {
    if (v_.BasisName.isEmpty()) return -1;
    HedData d = HedFile::fromV(v_);
    d.Beep = header_.Beep;
    d.LaunchPrg = header_.LaunchPrg;
    d.PrgLine = header_.PrgLine;
    d.Description = header_.Description;
    return HedFile::write(v_.BasisName + QStringLiteral("HED"), d);
}

int RecordSeries::ReadHedFile() {
    ItemReader reader;
    const QString hed = v_.HedName.isEmpty() ? v_.BasisName + QStringLiteral("HED") : v_.HedName;
    if (v_.BasisName.isEmpty() || !reader.openFile(hed)) {
        parameter_.SetStartJetzt();
        return -1;
    }
    const HedReading L = HedFile::parse(reader, HedData{});
    // With "." whatever the region, so a fraction (2.5 s) reads back exactly.
    HeaderFields::apply(L, v_, parameter_.fields, *this, NumberStyle::Point);
    if (!L.ok) {
        parameter_.SetStartJetzt();
        return -1;
    }
    header_.Description = L.data.Description;
    // A start date or time the calendar does not have: now, as opening the series does.
    const HedData& d = L.data;
    if (parameter_.CheckStartDatum() || !HedFile::dateValid(d.Day, d.Month, d.Year) ||
        parameter_.CheckStartZeit() || !(d.Std >= 0 && d.Std <= 23 && d.Min >= 0 && d.Min <= 59))
        parameter_.SetStartJetzt();
    return 0;
}

int RecordSeries::OpenDatFile(int mode) {
    return dat_.open(v_, mode, [this](const QString& ask) { return !msg_.AskOkCancel(ask); });
}

int RecordSeries::WriteValue(int slot) {
    const int r = dat_.writeValue(v_, slot);
    if (r == -1) writeError_ = true;
    return r;
}

void RecordSeries::CloseDatFile() {
    dat_.close();
    tim_.close();
}

WriteError RecordSeries::WriteRecordedValue(const RecordedValue& m) {
    const WriteError f = ValuesFile::writeRecordedValue(v_, dat_, tim_, m);
    if (f != WriteError::NoError) writeError_ = true;
    return f;
}

void RecordSeries::LoadValues() { ValuesFile::LoadValues(v_, dat_, statistics_); }

void RecordSeries::ShowMessreihe() { v_.DateiOffen = true; }

void RecordSeries::HideMessreihe() { v_.DateiOffen = false; }

AlarmAction RecordSeries::action(int k) const {
    if (k < 0 || k > 2) return {};
    return {header_.Beep[size_t(k)], header_.LaunchPrg[size_t(k)], header_.PrgLine[size_t(k)]};
}
