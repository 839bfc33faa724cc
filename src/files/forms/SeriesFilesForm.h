#pragma once
// The series files of the main window: the header written from and read into the fields,
// the one handle of the values file, loading the values with the statistics labels, and
// the series pages and commands shown or hidden.

#include "base/core/SeriesFiles.h"
#include "files/core/TimeStamps.h"
#include "files/core/ValuesFile.h"

struct Context;
class FrmMain;
class Parameter;
class Receiver;
class Statistics;

class SeriesFilesForm : public SeriesFiles {
public:
    SeriesFilesForm(Context& ctx, FrmMain& w, Parameter& parameter, Receiver& receive, Statistics& statistics);

    int WriteHedFile() override;
    int ReadHedFile() override;
    int OpenDatFile(int mode) override;
    int WriteValue(int slot) override;
    void CloseDatFile() override;
    WriteError WriteRecordedValue(const RecordedValue& m) override;
    void LoadValues() override;
    void ShowMessreihe() override;
    void HideMessreihe() override;

private:
    void seriesView(bool enabled);

    Context& ctx_;
    FrmMain& w_;
    Parameter& parameter_;
    Receiver& receive_;
    Statistics& statistics_;
    DatFile dat_;    // the one handle of the values file
    TimFile tim_;    // the time-stamp file while a run writes it
};
