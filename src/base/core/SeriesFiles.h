#pragma once
// The series files as the rest of the program uses them: the header file, the one handle
// of the values file, loading a series into memory, and showing or hiding the series in
// the window. Implemented by the files subsystem (SeriesFilesForm in the program).

#include <QDateTime>

class SeriesFiles {
public:
    virtual ~SeriesFiles() = default;

    // 0 = written, -1 = failed (the old header stays as it was).
    virtual int WriteHedFile() = 0;
    // 0 = read; -1 = no such file or a damaged header.
    virtual int ReadHedFile() = 0;
    // Opens DatName in one of the modes DatLesen, DatNeu, DatAnhaengen, DatNeuFragen:
    // 0 = opened, -1 = not opened.
    virtual int OpenDatFile(int mode) = 0;
    // Appends the record of one slot: 0 = written, -1 = failed.
    virtual int WriteValue(int slot) = 0;
    // Closes the values file and the time-stamp file of a run.
    virtual void CloseDatFile() = 0;
    // Appends the wall-clock time of a complete measurement of a run to the time-stamp file
    // beside the pair (opened with the first line): 0 = written, -1 = failed. The times
    // are an extra: a failure leaves the values as they are.
    virtual int WriteZeitstempel(const QDateTime& zeit) = 0;
    // Reads the whole values file into Werte, with statistics.
    virtual void LoadValues() = 0;
    // The series pages and commands appear (DateiOffen True) or go (DateiOffen False).
    virtual void ShowMessreihe() = 0;
    virtual void HideMessreihe() = 0;
};
