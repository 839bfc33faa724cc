#include "files/core/WholeRecords.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeRecords {

namespace {
Aufrufe gAufrufe{::write, ::pwrite, ::fsync, ::fdatasync};

bool schreibbar(mode_t m) { return (m & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }
}  // namespace

const Aufrufe& aufrufe() { return gAufrufe; }

Aufrufe setzeAufrufe(const Aufrufe& a) {
    const Aufrufe alt = gAufrufe;
    gAufrufe = a;
    return alt;
}

int oeffnen(const QByteArray& path, int flags) {
    int fd;
    do {
        fd = ::open(path.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const QByteArray& bytes, qsizetype* written) {
    const char* p = bytes.constData();
    qsizetype rest = bytes.size();
    bool ok = true;
    while (rest > 0) {
        const ssize_t n = gAufrufe.write(fd, p, size_t(rest));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            ok = false;
            break;
        }
        p += n;
        rest -= n;
    }
    if (written) *written = bytes.size() - rest;
    return ok;
}

bool anhaengen(int fd, const QByteArray& record) {
    qsizetype geschrieben = 0;
    if (writeAll(fd, record, &geschrieben)) return true;
    const int fehler = errno;
    // A half-written record is taken back out, so the file holds whole records only.
    // The file position stands right behind the part written (at the end, with
    // O_APPEND), so the record began that many bytes earlier: no seek per record.
    if (geschrieben > 0) {
        const off_t hinter = ::lseek(fd, 0, SEEK_CUR);
        if (hinter >= geschrieben && ::ftruncate(fd, hinter - off_t(geschrieben)) != 0) {
            // nothing more can be done; the readers stop at or refuse the damaged record
        }
    }
    errno = fehler;
    return false;
}

bool synchronisieren(int fd) {
    int rc;
    do {
        rc = gAufrufe.fdatasync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 || errno == EINVAL || errno == EROFS;
}

off_t laenge(int fd) { return ::lseek(fd, 0, SEEK_END); }

bool kuerzen(int fd, off_t laenge) {
    int rc;
    do {
        rc = ::ftruncate(fd, laenge);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 && synchronisieren(fd);
}

mode_t modus(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_mode : 0;
}

bool nochDa(int fd, mode_t modusBeimOeffnen) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) return true;
    if (st.st_nlink == 0) {
        errno = ENOENT;
        return false;
    }
    if (schreibbar(modusBeimOeffnen) && !schreibbar(st.st_mode)) {
        errno = EACCES;
        return false;
    }
    return true;
}

bool anhaengenGesichert(int fd, const QByteArray& records, mode_t modusBeimOeffnen, off_t& vorher) {
    vorher = laenge(fd);   // -1 on a device or pipe, which has no length to go back to
    if (!anhaengen(fd, records)) return false;
    if (synchronisieren(fd) && nochDa(fd, modusBeimOeffnen)) return true;
    const int fehler = errno;
    if (vorher >= 0) kuerzen(fd, vorher);
    errno = fehler;
    return false;
}

}  // namespace WholeRecords
