#pragma once
// The values file of a series ("DAT"): one record "slot,value" per line, CR LF.
// DatFile holds the one open handle of the values file (reading, writing or appending);
// LoadValues reads a whole file into Werte and folds the statistics.

#include "base/core/RecordedValue.h"
#include "base/core/SeriesFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <sys/types.h>

class ItemReader;
class Statistics;
class TimFile;
struct V;

class DatFile {
public:
    DatFile() = default;
    ~DatFile();
    DatFile(const DatFile&) = delete;
    DatFile& operator=(const DatFile&) = delete;

    // OpenDatFile: closes the open handle, then opens DatName as the mode says
    // (DatLesen, DatNeu, DatAnhaengen and every other mode, DatNeuFragen). askOk is asked
    // the question of DatNeuFragen and returns true only for OK. 0 = opened, -1 = not
    // opened (no series open, missing or inaccessible file, question declined).
    // Emptying the values file (DatNeu, DatNeuFragen) also removes its TIM file.
    int open(V& v, int mode, const std::function<bool(const QString&)>& askOk);

    // WriteValue: appends "slot,AktWert(slot)" CR LF with one unbuffered write, so a crash
    // of the program loses no record reported written, and syncs it to the disk before it
    // returns. While a memory download stores its values (DownloadLaeuft), the records of
    // that burst are synced once when the file is closed: the instrument still holds them,
    // and a sync per record would hold the download up for seconds.
    // 0 = written, or nothing to write because no series is open; -1 = the record cannot
    // be written (disk full, file not open for writing, slot outside 0 to 2). A record that
    // could be written only in part is taken back out of the file.
    int writeValue(V& v, int slot);

    // The records of one complete measurement (each slot it holds, with the value the run
    // took) appended with one write and synced; false when they are not whole on disk (then they are cut
    // off again), or when the file was removed or made read-only while open. `before`
    // receives the length before them for zuruecknehmen.
    bool appendValue(const RecordedValue& m, off_t& before);
    // Cuts the file back to `before` (synced): the measurement is taken back out.
    bool undo(off_t before);

    // CloseDatFile (syncing what is still unsynced).
    void close();

    // The whole content of a file opened with DatLesen; false when nothing is open for
    // reading or the read fails.
    bool readAll(QByteArray& out);

    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    int mode_ = -1;
    mode_t modeOnOpen_ = 0;
    bool unsynced_ = false;
};

namespace ValuesFile {

// The question of DatNeuFragen.
QString askDelete();

// Steps of the load after the file is open: MessZaehler := 0, ResetStatistik, slots 0 and 1
// of every sample := KEIN_WERT, then the records until the end mark, the end of the data or
// the first damaged record. Returns false when a damaged record ended the load.
bool loadValues(V& v, ItemReader& reader, Statistics& statistics);

// LoadValues: OpenDatFile(DatLesen) (nothing changes when it fails), loadValues, close.
void LoadValues(V& v, DatFile& dat, Statistics& statistics);

// WriteRecordedValue of both writers (the window's and the recorder's): the values records, then
// the time line (the time-stamp file opened beside the series when it is not open yet);
// when the time line fails, the values records are taken back out.
WriteError writeRecordedValue(const V& v, DatFile& dat, TimFile& tim, const RecordedValue& m);

}  // namespace ValuesFile
