#pragma once
// Appending to the series files so that a crash or a full disk leaves whole records only:
// one record written at the end of the file, taken back out when only part of it could be
// written, and synced to the disk before it counts as written.

#include <QByteArray>
#include <sys/types.h>

namespace WholeRecords {

// Opens the file at `path` with `flags` (created with mode 0666 where O_CREAT asks for it),
// again when interrupted; a directory is refused. The descriptor, or -1.
int openFile(const QByteArray& path, int flags);

// Writes all of `bytes` to the open file descriptor, going on after interrupted and partial
// writes. False when a write fails, or writes nothing (errno ENOSPC then: no progress is
// taken as a full disk, not retried). `written`, when given, receives how many bytes got
// written before the end or the failure.
bool writeAll(int fd, const QByteArray& bytes, qsizetype* written = nullptr);

// Appends `record` to the open file descriptor; false when it could not be written whole
// (what was written of it is cut off again).
bool append(int fd, const QByteArray& record);

// fdatasync, repeated when interrupted; files that cannot be synced (devices, some special
// file systems: EINVAL, EROFS) count as synced.
bool sync(int fd);

// The current length of the open file (its end), or -1.
off_t length(int fd);

// Cuts the file back to `length` bytes and syncs it; false when it could not be done.
bool shorten(int fd, off_t length);

// Whether the file may still be written as it was when opened: false (with errno set) when
// it has lost its last name (ENOENT: removed while open, its records would go with the
// descriptor) or when it had write permission at `modeOnOpen` and has none now
// (EACCES: made read-only while open). Devices and pipes always count as there.
bool stillThere(int fd, mode_t modeOnOpen);

// The mode of the open file (st_mode), 0 when it cannot be read.
mode_t mode(int fd);

// Appends `records` and syncs them, then checks the file with stillThere. On any failure what
// was appended is cut off again (the file ends at `before` as before) and false is
// returned with errno of the failure. `before` receives the length before the write (-1 for a
// device or pipe), so a caller can take the records back out later (kuerzen) when another
// file fails.
bool appendSaved(int fd, const QByteArray& records, mode_t modeOnOpen, off_t& before);

// The system calls the writers of the series files go through. Tests put failing ones in
// their place (a full disk at the n-th record, a pulled stick); nothing else changes them.
struct Calls {
    ssize_t (*write)(int, const void*, size_t);
    ssize_t (*pwrite)(int, const void*, size_t, off_t);
    int (*fsync)(int);
    int (*fdatasync)(int);
};
const Calls& calls();
// Puts `a` in place and returns the calls in place before.
Calls setCalls(const Calls& a);

}  // namespace WholeRecords
