#include "RecordSeries.h"

#include "RecordParts.h"
#include "base/core/Messages.h"
#include "base/core/NumText.h"
#include "base/core/V.h"
#include "files/core/BaseName.h"
#include "files/core/ItemReader.h"
#include "base/core/Statistiken.h"

#include <QDateTime>
#include <QFileInfo>

namespace {
QString whole(int n) { return NumText::Whole(double(n)); }
}  // namespace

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
    OptionFelder& f = parameter_.felder;
    f.setText(Feld::ObereGrenze, QStringLiteral("100"));
    f.setText(Feld::UntereGrenze, QStringLiteral("-50"));
    f.setText(Feld::IntervallZeit, QStringLiteral("1"));
    f.setText(Feld::AnzMesswerte, QStringLiteral("100"));
    for (int e = 0; e < 6; ++e) {
        v_.TriggerModus[e] = e < 2 ? 0 : 1;
        if (e >= 2) v_.Schwelle[e] = -200;
        f.setText(SchwellenFeld(e), e < 2 ? QStringLiteral("-") : QStringLiteral("-200"));
    }
    for (int k = 0; k < 3; ++k) v_.Verknuepfung[k] = 0;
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

void RecordSeries::anwenden(const HedLesung& L) {
    const HedDaten& d = L.daten;
    OptionFelder& f = parameter_.felder;
    auto has = [&L](int feld) { return L.gelesen.test(size_t(feld)); };
    if (has(HedFeld::ObereGrenze)) {
        v_.ObereGrenze = d.ObereGrenze;
        f.setText(Feld::ObereGrenze, NumText::Plain(d.ObereGrenze).trimmed());
    }
    if (has(HedFeld::UntereGrenze)) {
        v_.UntereGrenze = d.UntereGrenze;
        f.setText(Feld::UntereGrenze, NumText::Plain(d.UntereGrenze).trimmed());
    }
    if (has(HedFeld::IntervallZeit)) {
        // With "." whatever the region, so a fraction (2.5 s) reads back exactly.
        v_.IntervallZeit = d.IntervallZeit;
        f.setText(Feld::IntervallZeit, NumText::Plain(d.IntervallZeit).trimmed());
    }
    if (has(HedFeld::AnzMesswerte)) {
        v_.AnzMesswerte = d.AnzMesswerte;
        f.setText(Feld::AnzMesswerte, whole(d.AnzMesswerte));
    }
    for (int e = 0; e < 6; ++e) {
        if (has(HedFeld::Schwelle(e))) v_.Schwelle[e] = d.Schwelle[e];
        if (has(HedFeld::TriggerModus(e))) v_.TriggerModus[e] = d.TriggerModus[e];
        f.setText(SchwellenFeld(e), v_.TriggerModus[e] == 0 ? QStringLiteral("-") : NumText::Plain(v_.Schwelle[e]).trimmed());
    }
    for (int k = 0; k < 3; ++k) {
        if (has(HedFeld::Verknuepfung(k))) v_.Verknuepfung[k] = d.Verknuepfung[k];
        if (has(HedFeld::Hupe(k))) kopf_.Hupe[k] = d.Hupe[k];
        if (has(HedFeld::LaunchPrg(k))) kopf_.LaunchPrg[k] = d.LaunchPrg[k];
        if (has(HedFeld::PrgZeile(k))) kopf_.PrgZeile[k] = d.PrgZeile[k];
    }
    if (has(HedFeld::Celsius)) v_.Celsius = d.Celsius;
    if (has(HedFeld::KanalModus)) v_.KanalModus = d.KanalModus;
    if (has(HedFeld::Tag)) f.setText(Feld::Tag, whole(d.Tag));
    if (has(HedFeld::Monat)) f.setText(Feld::Monat, whole(d.Monat));
    if (has(HedFeld::Jahr)) f.setText(Feld::Jahr, whole(d.Jahr));
    if (has(HedFeld::Std)) f.setText(Feld::Std, whole(d.Std));
    if (has(HedFeld::Min)) f.setText(Feld::Min, whole(d.Min));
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
    anwenden(L);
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

Schreibfehler RecordSeries::WriteMessung(int slot, bool paar, const QDateTime& zeit) {
    const Schreibfehler f = ValuesFile::schreibeMessung(v_, dat_, tim_, slot, paar, zeit);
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
