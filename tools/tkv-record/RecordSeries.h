#pragma once
// The series files of a run without a screen: the header written from the shared variables
// and the alarm settings and description the header was read with, the one handle of the
// values file and the time-stamp file, as SeriesFilesForm does for the window. "Öffnen"
// and "Neu" put a header's contents into the parameter fields (texts) and the shared
// variables through HeaderFields, as the header form does with the controls.

#include "files/core/HeaderFields.h"
#include "files/core/HedFile.h"
#include "base/core/SeriesFiles.h"
#include "files/core/TimeStamps.h"
#include "files/core/ValuesFile.h"
#include "measurement/core/ConditionCheck.h"

#include <array>
#include <functional>

struct V;
class Messages;
class RecordParameter;
class Statistics;

class RecordSeries : public SeriesFiles, public AlarmSettings, private HeaderControls {
public:
    RecordSeries(V& v, Messages& msg, RecordParameter& parameter, Statistics& statistics);

    // Sets BasisName, DatName and HedName for the series named by path (HED, DAT or base
    // name; the pair is found whatever the letter case of its extensions). True when a
    // header or values file of the series exists.
    bool name(const QString& path);
    // "Öffnen": the header into the fields and variables. False when it cannot be read.
    bool openFile();
    // The fields and conditions of "Neu" (nothing is written yet).
    void newDefaults();
    // "Neu" on disk: the values file emptied and the header written; false on failure.
    bool create();

    bool writeError() const { return writeError_; }

    // SeriesFiles
    int WriteHedFile() override;
    int ReadHedFile() override;
    int OpenDatFile(int mode) override;
    int WriteValue(int slot) override;
    void CloseDatFile() override;
    WriteError WriteRecordedValue(const RecordedValue& m) override;
    void LoadValues() override;
    void ShowMessreihe() override;
    void HideMessreihe() override;

    // AlarmSettings: as the header holds them.
    AlarmAction action(int k) const override;

private:
    // HeaderControls: no combos, check boxes or unit labels. A mode without a threshold
    // shows "-" in its threshold field, as the window's combo makes it; the alarm actions
    // are kept as the header holds them.
    void showTriggerModus(int entry, int mode) override;
    void showLink(int, int) override {}
    void setBeep(int k, bool on) override { header_.Beep[size_t(k)] = on; }
    void setLaunchPrg(int k, bool on) override { header_.LaunchPrg[size_t(k)] = on; }
    void setPrgLine(int k, const QString& line) override { header_.PrgLine[size_t(k)] = line; }
    void showUnit() override {}

    V& v_;
    Messages& msg_;
    RecordParameter& parameter_;
    Statistics& statistics_;
    HedData header_;  // alarm settings and description as read (or of "Neu")
    DatFile dat_;
    TimFile tim_;
    bool writeError_ = false;
};
