#include "RecordSeries.h"

#include "RecordParts.h"
#include "base/core/Messages.h"
#include "base/core/V.h"
#include "files/core/BaseName.h"
#include "files/core/ItemReader.h"
#include "base/core/Statistiken.h"

#include <QDateTime>
#include <QFileInfo>

RecordSeries::RecordSeries(V& v, Messages& msg, RecordParameter& parameter, Statistiken& statistik)
    : v_(v), msg_(msg), parameter_(parameter), statistik_(statistik) {}

bool RecordSeries::benennen(const QString& path) {
    v_.BasisName = BaseName::Basis(path);
    const QString dat = BaseName::Finde(v_.BasisName, QStringLiteral("DAT"));
    const QString hed = BaseName::Finde(v_.BasisName, QStringLiteral("HED"));
    v_.DatName = dat.isEmpty() ? BaseName::DatPfad(v_.BasisName) : dat;
    v_.HedName = hed.isEmpty() || hed == BaseName::HedPfad(v_.BasisName) ? QString() : hed;
    v_.DateiOffen = true;
    return !dat.isEmpty() || !hed.isEmpty();
}

bool RecordSeries::oeffnen() { return ReadHedFile() == 0; }

void RecordSeries::neuVorgaben() {
    // The fields of the window as it starts, and the conditions of "Neu".
    HeaderFields::startFields(parameter_.felder);
    HeaderFields::newConditions(v_, parameter_.felder, *this);
    kopf_ = HedDaten{};
    parameter_.SetStartJetzt();
}

bool RecordSeries::anlegen() {
    v_.HedName.clear();
    if (OpenDatFile(DatNeu) == -1) return false;
    // The header holds the fields as given (defaults and options), so a series that never
    // started, stopped while it waited for its start time, opens with them.
    parameter_.ReadParameter();
    statistik_.ResetStatistik();
    const int written = WriteHedFile();
    CloseDatFile();
    return written != -1;
}

void RecordSeries::showTriggerModus(int entry, int modus) {
    if (modus == 0) parameter_.felder.setText(SchwellenFeld(entry), QStringLiteral("-"));
}

int RecordSeries::WriteHedFile() {
    if (v_.BasisName.isEmpty()) return -1;
    HedDaten d = HedFile::ausV(v_);
    d.Hupe = kopf_.Hupe;
    d.LaunchPrg = kopf_.LaunchPrg;
    d.PrgZeile = kopf_.PrgZeile;
    d.Beschreibung = kopf_.Beschreibung;
    return HedFile::write(v_.BasisName + QStringLiteral("HED"), d);
}

int RecordSeries::ReadHedFile() {
    ItemReader reader;
    const QString hed = v_.HedName.isEmpty() ? v_.BasisName + QStringLiteral("HED") : v_.HedName;
    if (v_.BasisName.isEmpty() || !reader.openFile(hed)) {
        parameter_.SetStartJetzt();
        return -1;
    }
    const HedLesung L = HedFile::parse(reader, HedDaten{});
    // With "." whatever the region, so a fraction (2.5 s) reads back exactly.
    HeaderFields::apply(L, v_, parameter_.felder, *this, NumberStyle::Point);
    if (!L.ok) {
        parameter_.SetStartJetzt();
        return -1;
    }
    kopf_.Beschreibung = L.daten.Beschreibung;
    // A start date or time the calendar does not have: now, as opening the series does.
    const HedDaten& d = L.daten;
    if (parameter_.CheckStartDatum() || !HedFile::datumGueltig(d.Tag, d.Monat, d.Jahr) ||
        parameter_.CheckStartZeit() || !(d.Std >= 0 && d.Std <= 23 && d.Min >= 0 && d.Min <= 59))
        parameter_.SetStartJetzt();
    return 0;
}

int RecordSeries::OpenDatFile(int mode) {
    return dat_.open(v_, mode, [this](const QString& frage) { return !msg_.AskOkCancel(frage); });
}

int RecordSeries::WriteValue(int slot) {
    const int r = dat_.writeValue(v_, slot);
    if (r == -1) schreibFehler_ = true;
    return r;
}

void RecordSeries::CloseDatFile() {
    dat_.close();
    tim_.close();
}

Schreibfehler RecordSeries::WriteMessung(const RecordedValue& m) {
    const Schreibfehler f = ValuesFile::schreibeMessung(v_, dat_, tim_, m);
    if (f != Schreibfehler::Keiner) schreibFehler_ = true;
    return f;
}

void RecordSeries::LoadValues() { ValuesFile::LoadValues(v_, dat_, statistik_); }

void RecordSeries::ShowMessreihe() { v_.DateiOffen = true; }

void RecordSeries::HideMessreihe() { v_.DateiOffen = false; }

AlarmAktion RecordSeries::aktion(int k) const {
    if (k < 0 || k > 2) return {};
    return {kopf_.Hupe[size_t(k)], kopf_.LaunchPrg[size_t(k)], kopf_.PrgZeile[size_t(k)]};
}
