#include "live/LiveStand.h"

#include "live/LiveJson.h"

#include "base/core/V.h"
#include "files/core/CsvConvert.h"
#include "files/core/CsvExport.h"

#include <algorithm>

LiveStand::LiveStand(const V& v) : v_(v), werte_(2) {}

void LiveStand::reading(const Reading& a) {
    if (a.kanal < 0 || a.kanal > 1) return;
    LiveKanal& k = kanal_[size_t(a.kanal)];
    k.hat = true;
    k.wert = a.wert;
    k.celsius = a.celsius;
    k.text = a.text;
    k.zeit = a.zeit;
    ++saetze_;
    // A record proves the port open and the instrument talking.
    portOffen_ = true;
    stumm_ = false;
}

void LiveStand::instrumentSilent(bool stumm, const QDateTime&) { stumm_ = stumm; }

void LiveStand::portChanged(bool offen, const QString&) { portOffen_ = offen; }

bool LiveStand::laufAktiv() const { return ::laufAktiv(lauf_.zustand); }

void LiveStand::runStateChanged(const RunStatus& s) {
    if (::neuerLauf(lauf_, s)) neuerLauf();
    lauf_ = s;
    werteImLauf_ = std::max(werteImLauf_, s.werte);
}

void LiveStand::neuerLauf() {
    werteImLauf_ = 0;
    bedingung_ = {};
    statistik_ = {};
    letzter_ = RecordedValue{};
    for (auto& slot : werte_) slot.clear();
    zeiten_.clear();
    ersteNr_ = 0;
}

int LiveStand::laufWerte() const { return std::max(werteImLauf_, lauf_.werte); }

void LiveStand::valueRecorded(const RecordedValue& w) {
    letzter_ = w;
    ++werteImLauf_;
    for (int k = 0; k < 2; ++k) {
        if (!w.hat[k]) continue;
        LiveStatistik& s = statistik_[size_t(k)];
        s.min = s.anzahl == 0 ? w.wert[k] : std::min(s.min, w.wert[k]);
        s.max = s.anzahl == 0 ? w.wert[k] : std::max(s.max, w.wert[k]);
        s.summe += w.wert[k];
        ++s.anzahl;
    }
    if (ersteNr_ == 0) ersteNr_ = w.nr;
    const int i = w.nr - ersteNr_;
    if (i < 0 || i >= MAX_SAMPLES) return;
    for (int k = 0; k < 2; ++k) {
        std::vector<double>& slot = werte_[size_t(k)];
        if (int(slot.size()) <= i) slot.resize(size_t(i) + 1, KEIN_WERT);
        slot[size_t(i)] = w.hat[k] ? w.wert[k] : KEIN_WERT;
    }
    if (int(zeiten_.size()) <= i) zeiten_.resize(size_t(i) + 1);
    zeiten_[size_t(i)] = TimeStamps::ausDateTime(w.zeit);
}

void LiveStand::conditionMet(const ConditionHit& t) {
    // The watch condition is checked on every record, with a run or without; what is kept
    // is what happened in the run (a run that ended keeps what it met).
    if (laufAktiv()) bedingung_[size_t(t.art)] = true;
}

QDateTime LiveStand::naechsterWert() const { return ::naechsterWert(lauf_, letzter_, laufWerte()); }

bool LiveStand::zweiKanal() const { return v_.KanalModus == 2; }

bool LiveStand::reiheCelsius() const { return letzter_.nr > 0 ? letzter_.celsius : v_.Celsius; }

QByteArray LiveStand::csv() const {
    if (ersteNr_ > 1) {
        // The run appends to a series that held values before: the CSV covers the whole
        // series, so it comes from the series files as the export reads them.
        QList<CsvConvert::Fundstelle> gefunden;
        QString fehler;
        CsvConvert::Serie s;
        if (CsvConvert::finde(lauf_.messreihe, gefunden, fehler) && gefunden.size() == 1 &&
            CsvConvert::laden(gefunden.front(), s, fehler)) {
            return CsvExport::build(CsvExport::SerieAusV(*s.v), s.tim).csv;
        }
        return CsvExport::kopfzeile(reiheCelsius());
    }
    CsvExport::Serie s;
    s.intervallZeit = lauf_.intervall;
    s.werte = &werte_;
    s.anzahl = int(zeiten_.size());
    s.celsius = reiheCelsius();
    TimeStamps::TimLesung tim;
    tim.ergebnis = TimeStamps::TimLesung::Ergebnis::Gueltig;
    tim.zeiten = zeiten_;
    return CsvExport::build(s, tim).csv;
}
