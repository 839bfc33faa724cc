#pragma once
// Appending to the series files so that a crash or a full disk leaves whole records only:
// one record written at the end of the file, taken back out when only part of it could be
// written, and synced to the disk before it counts as written.

#include <QByteArray>

namespace WholeRecords {

// Opens the file at `path` with `flags` (created with mode 0666 where O_CREAT asks for it),
// again when interrupted; a directory is refused. The descriptor, or -1.
int oeffnen(const QByteArray& path, int flags);

// Appends `record` to the open file descriptor; false when it could not be written whole
// (what was written of it is cut off again).
bool anhaengen(int fd, const QByteArray& record);

// fdatasync, repeated when interrupted; files that cannot be synced (devices, some special
// file systems: EINVAL, EROFS) count as synced.
bool synchronisieren(int fd);

}  // namespace WholeRecords
