#include "files/core/WholeRecords.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeRecords {

namespace {
Calls gCalls{::write, ::pwrite, ::fsync, ::fdatasync};

bool writable(mode_t m) { return (m & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }
}  // namespace

const Calls& calls() { return gCalls; }

Calls setCalls(const Calls& a) {
    const Calls alt = gCalls;
    gCalls = a;
    return alt;
}

int openFile(const QByteArray& path, int flags) {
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
        const ssize_t n = gCalls.write(fd, p, size_t(rest));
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

bool append(int fd, const QByteArray& record) {
    qsizetype written = 0;
    if (writeAll(fd, record, &written)) return true;
    const int error = errno;
    // A half-written record is taken back out, so the file holds whole records only.
    // The file position stands right behind the part written (at the end, with
    // O_APPEND), so the record began that many bytes earlier: no seek per record.
    if (written > 0) {
        const off_t behind = ::lseek(fd, 0, SEEK_CUR);
        if (behind >= written && ::ftruncate(fd, behind - off_t(written)) != 0) {
            // nothing more can be done; the readers stop at or refuse the damaged record
        }
    }
    errno = error;
    return false;
}

bool sync(int fd) {
    int rc;
    do {
        rc = gCalls.fdatasync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 || errno == EINVAL || errno == EROFS;
}

off_t length(int fd) { return ::lseek(fd, 0, SEEK_END); }

bool shorten(int fd, off_t length) {
    int rc;
    do {
        rc = ::ftruncate(fd, length);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 && sync(fd);
}

mode_t mode(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_mode : 0;
}

bool stillThere(int fd, mode_t modeOnOpen) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) return true;
    if (st.st_nlink == 0) {
        errno = ENOENT;
        return false;
    }
    if (writable(modeOnOpen) && !writable(st.st_mode)) {
        errno = EACCES;
        return false;
    }
    return true;
}

bool appendSaved(int fd, const QByteArray& records, mode_t modeOnOpen, off_t& before) {
    before = length(fd);   // -1 on a device or pipe, which has no length to go back to
    if (!append(fd, records)) return false;
    if (sync(fd) && stillThere(fd, modeOnOpen)) return true;
    const int error = errno;
    if (before >= 0) shorten(fd, before);
    errno = error;
    return false;
}

}  // namespace WholeRecords
