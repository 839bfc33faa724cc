#include "platform/PortLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace PortLock {

namespace {

// The folders in the order the serial port looks at them.
QStringList lockFolder() {
    return {QStringLiteral("/var/lock"),       QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"), QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"),
            QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
}

QString fileName(const QString& device) {
    QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("LCK..") + name;
}

// The program a live process runs, as the kernel names it (at most 15 characters).
QString runningProgram(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(f.readAll()).trimmed();
}

bool alive(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

}  // namespace

QString lockFile(const QString& device) {
    if (device.isEmpty()) return {};
    const QString name = fileName(device);
    for (const QString& folder : lockFolder()) {
        if (folder.isEmpty()) continue;
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path)) return path;
    }
    return {};
}

std::optional<Holder> holder(const QString& device) {
    const QString path = lockFile(device);
    if (path.isEmpty()) return std::nullopt;
    QLockFile lock(path);
    Holder h;
    if (!lock.getLockInfo(&h.pid, &h.calculator, &h.program)) return std::nullopt;
    return h;
}

bool heldOf(const QString& device, const QString& program) {
    const auto h = holder(device);
    if (!h || h->pid == QCoreApplication::applicationPid() || !alive(h->pid)) return false;
    if (!h->calculator.isEmpty() && h->calculator != QSysInfo::machineHostName()) return false;
    // The lock names the program; the process behind the id must still run it.
    return h->program == program && runningProgram(h->pid) == program.left(15);
}

}  // namespace PortLock
