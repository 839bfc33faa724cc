#include "files/core/ValuesFile.h"

#include "base/core/NumText.h"
#include "base/core/V.h"
#include "files/core/ItemReader.h"
#include "files/core/TimeStamps.h"
#include "files/core/WholeRecords.h"

#include <array>
#include "base/core/Statistics.h"

#include <QCoreApplication>
#include <QFile>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DatFile::~DatFile() {
    if (fd_ >= 0) {
        if (unsynced_) ::fdatasync(fd_);
        ::close(fd_);
    }
}

void DatFile::close() {
    if (fd_ >= 0) {
        if (unsynced_) ::fdatasync(fd_);
        ::close(fd_);
    }
    unsynced_ = false;
    fd_ = -1;
    mode_ = -1;
}

int DatFile::open(V& v, int mode, const std::function<bool(const QString&)>& askOk) {
    close();
    if (!v.DateiOffen || v.DatName.isEmpty()) return -1;
    const QByteArray path = QFile::encodeName(v.DatName);

    int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    if (mode == DatLesen) {
        flags = O_RDONLY | O_CLOEXEC;
    } else if (mode == DatNeu) {
        flags |= O_TRUNC;
    } else if (mode == DatNeuFragen) {
        struct stat st {};
        if (::stat(path.constData(), &st) != 0) return -1;  // the length of a missing file cannot be had
        if (st.st_size > 0 && !(askOk && askOk(ValuesFile::askDelete()))) return -1;
        flags |= O_TRUNC;
    }
    const int fd = WholeRecords::openFile(path, flags);
    if (fd < 0) return -1;
    fd_ = fd;
    mode_ = mode == DatLesen ? DatLesen : DatAnhaengen;
    modeOnOpen_ = WholeRecords::mode(fd);
    // The true times of the values just emptied go with them.
    if (mode == DatNeu || mode == DatNeuFragen) TimeStamps::removeFile(TimeStamps::baseOfDat(v.DatName));
    return 0;
}

int DatFile::writeValue(V& v, int slot) {
    if (!v.DateiOffen) return 0;
    if (slot < 0 || slot > 2 || fd_ < 0 || mode_ == DatLesen) return -1;
    const QByteArray record = QByteArray::number(slot) + ',' + NumText::Plain(v.AktWert[slot]).toLatin1() + "\r\n";

    if (!WholeRecords::append(fd_, record)) return -1;
    if (v.DownloadLaeuft) {
        unsynced_ = true;
        return 0;
    }
    // The record reaches the disk before it counts as written. Files that cannot be synced
    // (devices, some special file systems) report EINVAL and are taken as written.
    unsynced_ = false;
    return WholeRecords::sync(fd_) ? 0 : -1;
}

namespace {
void appendRecord(QByteArray& out, int slot, double wert) {
    out += QByteArray::number(slot) + ',' + NumText::Plain(wert).toLatin1() + "\r\n";
}
}  // namespace

bool DatFile::appendValue(const RecordedValue& m, off_t& before) {
    if (fd_ < 0 || mode_ == DatLesen || !(m.has[0] || m.has[1])) return false;
    QByteArray records;
    for (int slot = 0; slot < 2; ++slot)
        if (m.has[slot]) appendRecord(records, slot, m.wert[slot]);
    unsynced_ = false;
    return WholeRecords::appendSaved(fd_, records, modeOnOpen_, before);
}

bool DatFile::undo(off_t before) { return fd_ >= 0 && before >= 0 && WholeRecords::shorten(fd_, before); }

bool DatFile::readAll(QByteArray& out) {
    out.clear();
    if (fd_ < 0 || mode_ != DatLesen) return false;
    if (::lseek(fd_, 0, SEEK_SET) < 0) return false;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, n);
    }
}

namespace ValuesFile {

QString askDelete() { return QCoreApplication::translate("FileCommands", "Sollen die Messwerte in der Datei gelöscht werden ?"); }

bool loadValues(V& v, ItemReader& r, Statistics& statistics) {
    std::array<double, 3> latest{0, 0, 0};    // the last value read of each slot
    auto update = [&](int ch) {
        statistics.UpdateStatistik(ch, latest[size_t(ch)]);
        statistics.ShowStatistik(ch);
    };

    v.MessZaehler = 0;
    statistics.ResetStatistik();
    v.ensureChannels();
    v.clearChannels();

    while (!r.atEnd()) {
        int slot = 0;
        if (!r.readInt16(slot)) return false;
        if (slot == -1) return true;  // end mark
        v.AktKanal = slot;
        if (slot < 0 || slot > 2) return false;
        const int i = int(v.MessZaehler);
        if (i > MAX_SAMPLES - 1) return false;
        double value = 0;
        if (!r.readNumber(value)) return false;
        if (slot == 2) v.ensureThirdSlot();
        v.Werte[slot][i] = value;
        latest[size_t(slot)] = value;

        const bool completes = v.KanalModus == 1 || (v.KanalModus == 2 && slot == 1);
        if (completes) {
            v.MessZaehler += 1;
            const int n = int(v.MessZaehler);
            // Past the last sample there is nothing to clear; the next record ends the load.
            if (n <= MAX_SAMPLES - 1) {
                v.Werte[0][n] = KEIN_WERT;
                v.Werte[1][n] = KEIN_WERT;
            }
        }
        if (v.KanalModus == 2 && slot == 0) continue;  // folded in with the rest of its sample
        update(v.AktKanal);
        if (v.KanalModus == 2 && slot == 1) update(0);
    }
    return true;
}

void LoadValues(V& v, DatFile& dat, Statistics& statistics) {
    if (dat.open(v, DatLesen, {}) != 0) return;
    QByteArray data;
    if (!dat.readAll(data)) {
        dat.close();
        return;
    }
    dat.close();
    // A header that states no channel mode yet belongs to a run that never reached its end
    // (the program was killed or the power failed): the records tell the mode, else not a
    // single sample of the series would be shown.
    if (v.KanalModus == 0) {
        const QByteArray lines = "\n" + data;
        const bool channel1 = lines.contains("\n0,"), channel2 = lines.contains("\n1,");
        if (channel1 || channel2) v.KanalModus = channel1 && channel2 ? 2 : 1;
    }
    ItemReader reader(std::move(data));
    loadValues(v, reader, statistics);
}

WriteError writeRecordedValue(const V& v, DatFile& dat, TimFile& tim, const RecordedValue& m) {
    if (!v.DateiOffen) return WriteError::NoError;
    // The time-stamp file is opened first: one that cannot be made leaves no values behind.
    if (!tim.isOpen() && tim.open(v.BasisName, TimFile::Append) != 0) return WriteError::Tim;
    off_t before = -1;
    if (!dat.appendValue(m, before)) return WriteError::Dat;
    if (tim.writeFile(m.time) != 0) {
        dat.undo(before);
        return WriteError::Tim;
    }
    return WriteError::NoError;
}

}  // namespace ValuesFile
