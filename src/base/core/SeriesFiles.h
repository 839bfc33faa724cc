#pragma once
// The series files as the rest of the program uses them: the header file, the one handle
// of the values file, loading a series into memory, and showing or hiding the series in
// the window. Implemented by the files subsystem (SeriesFilesForm in the program).

#include "base/core/RecordedValue.h"

#include <QDateTime>

// Which file a measurement of a run could not be written to.
enum class WriteError { NoError, Dat, Tim };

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
    // One complete measurement of a run as one unit: the record of each slot it holds (a
    // pair: slots 0 and 1) with the value the run took to the values file, and the line of
    // its time to the time-stamp file (opened with the first measurement), each synced to the
    // disk. When any part fails, what this measurement wrote is cut off again in both files,
    // so they always hold the same number of whole measurements; the result names the file
    // that failed. NoError = the measurement is on disk.
    virtual WriteError WriteRecordedValue(const RecordedValue& m) = 0;
    // Reads the whole values file into Werte, with statistics.
    virtual void LoadValues() = 0;
    // The series pages and commands appear (DateiOffen True) or go (DateiOffen False).
    virtual void ShowMessreihe() = 0;
    virtual void HideMessreihe() = 0;
};
