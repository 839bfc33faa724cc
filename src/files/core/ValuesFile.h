#pragma once
// The values file of a series ("DAT"): one record "slot,value" per line, CR LF.
// DatDatei holds the one open handle of the values file (reading, writing or appending);
// LoadValues reads a whole file into Werte and folds the statistics.

#include "base/core/RecordedValue.h"
#include "base/core/SeriesFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <sys/types.h>

class ItemReader;
class Statistiken;
class TimDatei;
struct V;

class DatDatei {
public:
    DatDatei() = default;
    ~DatDatei();
    DatDatei(const DatDatei&) = delete;
    DatDatei& operator=(const DatDatei&) = delete;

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
    // off again), or when the file was removed or made read-only while open. `vorher`
    // receives the length before them for zuruecknehmen.
    bool writeMessung(const RecordedValue& m, off_t& vorher);
    // Cuts the file back to `vorher` (synced): the measurement is taken back out.
    bool zuruecknehmen(off_t vorher);

    // CloseDatFile (syncing what is still unsynced).
    void close();

    // The whole content of a file opened with DatLesen; false when nothing is open for
    // reading or the read fails.
    bool readAll(QByteArray& out);

    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    int mode_ = -1;
    mode_t modusBeimOeffnen_ = 0;
    bool unsynced_ = false;
};

namespace ValuesFile {

// The question of DatNeuFragen.
QString frageLoeschen();

// Steps of the load after the file is open: MessZaehler := 0, ResetStatistik, slots 0 and 1
// of every sample := KEIN_WERT, then the records until the end mark, the end of the data or
// the first damaged record. Returns false when a damaged record ended the load.
bool ladeWerte(V& v, ItemReader& reader, Statistiken& statistik);

// LoadValues: OpenDatFile(DatLesen) (nothing changes when it fails), ladeWerte, close.
void LoadValues(V& v, DatDatei& dat, Statistiken& statistik);

// WriteMessung of both writers (the window's and the recorder's): the values records, then
// the time line (the time-stamp file opened beside the series when it is not open yet);
// when the time line fails, the values records are taken back out.
Schreibfehler schreibeMessung(const V& v, DatDatei& dat, TimDatei& tim, const RecordedValue& m);

}  // namespace ValuesFile
