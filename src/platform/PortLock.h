#pragma once
// Who holds a serial port. Qt's serial port takes a lock file when it opens a device:
// "LCK.." and the port's name (the device path without "/dev/", every "/" made "_") in the
// first of the usual lock folders (/var/lock, /run/lock, /tmp, ...) that holds one or can
// take one. The file names the holder: process id, program name, host name (then machine
// and boot ids). A stale file of a program that has ended is taken over by the next open.

#include <QString>
#include <optional>

namespace PortLock {

struct Holder {
    qint64 pid = 0;
    QString program;    // the holder's program name
    QString calculator;  // the holder's host name
};

// The lock file of a device: the first of the lock folders that has one; empty when none has.
QString lockFile(const QString& device);

// The holder named in the device's lock file, when there is one and it can be read.
std::optional<Holder> holder(const QString& device);

// True when the device's lock file names another live process of this host that runs the
// program `program` (not this process, not a stale file whose process id has been reused).
bool heldOf(const QString& device, const QString& program);

}  // namespace PortLock
