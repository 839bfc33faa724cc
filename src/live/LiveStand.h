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

struct LiveKanal {
    bool hat = false;            // a reading came since the program started
    double wert = 0;             // as the instrument sent it
    bool celsius = true;
    QString text;
    QDateTime zeit;
};

struct LiveStatistik {
    int anzahl = 0;
    double min = 0, max = 0, summe = 0;
    double mittel() const { return anzahl > 0 ? summe / anzahl : 0; }
};

class LiveStand final : public Watcher {
public:
    // v: the shared state, read for what the watchers are not told (instrument type,
    // temperature limits, the series' unit and channel mode).
    explicit LiveStand(const V& v);

    void reading(const Reading& a) override;
    void instrumentSilent(bool stumm, const QDateTime& seit) override;
    void portChanged(bool offen, const QString& text) override;
    void runStateChanged(const RunStatus& stand) override;
    void valueRecorded(const RecordedValue& w) override;
    void conditionMet(const ConditionHit& t) override;

    void invalidRecord() override { ++saetzeUngueltig_; }

    const V& v() const { return v_; }
    const LiveKanal& kanal(int k) const { return kanal_[size_t(k)]; }
    // The channel shows a reading (else "(kein)": none yet, the instrument is silent or
    // its port went away).
    bool kanalAktuell(int k) const { return kanal_[size_t(k)].hat && verbunden(); }
    bool verbunden() const { return portOffen_ && !stumm_; }
    uint64_t saetze() const { return saetze_; }
    uint64_t saetzeUngueltig() const { return saetzeUngueltig_; }

    const RunStatus& lauf() const { return lauf_; }
    bool laufAktiv() const;
    int laufWerte() const;
    // When the next value is due (invalid when none is due).
    QDateTime naechsterWert() const;
    // The condition was met in the run (armed or recording); never without a run.
    bool bedingung(ConditionKind a) const { return bedingung_[size_t(a)]; }
    const LiveStatistik& statistik(int k) const { return statistik_[size_t(k)]; }
    // The last recorded value (its nr is 0 before the first).
    const RecordedValue& letzterWert() const { return letzter_; }
    bool zweiKanal() const;
    bool reiheCelsius() const;

    // The run's values as "Export als CSV" writes them for the series.
    QByteArray csv() const;

private:
    void neuerLauf();

    const V& v_;
    std::array<LiveKanal, 2> kanal_{};
    bool portOffen_ = false;
    bool stumm_ = false;
    uint64_t saetze_ = 0, saetzeUngueltig_ = 0;

    RunStatus lauf_;
    int werteImLauf_ = 0;
    std::array<bool, 3> bedingung_{};
    std::array<LiveStatistik, 2> statistik_{};
    RecordedValue letzter_;

    // The values of this run, Werte[slot][nr - 1], with their times; ersteNr_ is the nr of
    // the first (1 unless the run appends to a series that held values before).
    std::vector<std::vector<double>> werte_;
    std::vector<TimeStamps::Zeitpunkt> zeiten_;
    int ersteNr_ = 0;
};
