#pragma once
// The series files of a run without a screen: the header written from the shared variables
// and the alarm settings and description the header was read with, the one handle of the
// values file and the time-stamp file, as SeriesFilesForm does for the window. "Öffnen"
// and "Neu" put a header's contents into the parameter fields (texts) and the shared
// variables, as the header form does with the controls.

#include "files/core/HedFile.h"
#include "base/core/SeriesFiles.h"
#include "files/core/TimeStamps.h"
#include "files/core/ValuesFile.h"
#include "measurement/core/Bedingungspruefung.h"

#include <array>
#include <functional>

struct V;
class Messages;
class RecordParameter;
class Statistiken;

class RecordSeries : public SeriesFiles, public AlarmEinstellungen {
public:
    RecordSeries(V& v, Messages& msg, RecordParameter& parameter, Statistiken& statistik);

    // Sets BasisName, DatName and HedName for the series named by path (HED, DAT or base
    // name; the pair is found whatever the letter case of its extensions). True when a
    // header or values file of the series exists.
    bool benennen(const QString& path);
    // "Öffnen": the header into the fields and variables. False when it cannot be read.
    bool oeffnen();
    // The fields and conditions of "Neu" (nothing is written yet).
    void neuVorgaben();
    // "Neu" on disk: the values file emptied and the header written; false on failure.
    bool anlegen();

    bool schreibFehler() const { return schreibFehler_; }

    // SeriesFiles
    int WriteHedFile() override;
    int ReadHedFile() override;
    int OpenDatFile(int mode) override;
    int WriteValue(int slot) override;
    void CloseDatFile() override;
    Schreibfehler WriteMessung(int slot, bool paar, const QDateTime& zeit) override;
    void LoadValues() override;
    void ShowMessreihe() override;
    void HideMessreihe() override;

    // AlarmEinstellungen: as the header holds them.
    AlarmAktion aktion(int k) const override;

private:
    void anwenden(const HedLesung& L);

    V& v_;
    Messages& msg_;
    RecordParameter& parameter_;
    Statistiken& statistik_;
    HedDaten kopf_;   // alarm settings and description as read (or of "Neu")
    DatDatei dat_;
    TimDatei tim_;
    bool schreibFehler_ = false;
};
