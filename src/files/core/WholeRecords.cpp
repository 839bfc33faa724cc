#include "files/core/WholeRecords.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeRecords {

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

bool anhaengen(int fd, const QByteArray& record) {
    const char* p = record.constData();
    qsizetype rest = record.size();
    while (rest > 0) {
        const ssize_t n = ::write(fd, p, size_t(rest));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A half-written record is taken back out, so the file holds whole records only.
            // The file position stands right behind the part written (at the end, with
            // O_APPEND), so the record began that many bytes earlier: no seek per record.
            const qsizetype geschrieben = record.size() - rest;
            if (geschrieben > 0) {
                const off_t hinter = ::lseek(fd, 0, SEEK_CUR);
                if (hinter >= geschrieben && ::ftruncate(fd, hinter - off_t(geschrieben)) != 0) {
                    // nothing more can be done; the readers stop at or refuse the damaged record
                }
            }
            return false;
        }
        p += n;
        rest -= n;
    }
    return true;
}

bool synchronisieren(int fd) {
    int rc;
    do {
        rc = ::fdatasync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 || errno == EINVAL || errno == EROFS;
}

}  // namespace WholeRecords
