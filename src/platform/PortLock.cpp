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
QStringList lockOrdner() {
    return {QStringLiteral("/var/lock"),       QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"), QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"),
            QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
}

QString dateiName(const QString& device) {
    QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("LCK..") + name;
}

// The program a live process runs, as the kernel names it (at most 15 characters).
QString laufendesProgramm(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(f.readAll()).trimmed();
}

bool lebt(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

}  // namespace

QString lockDatei(const QString& device) {
    if (device.isEmpty()) return {};
    const QString name = dateiName(device);
    for (const QString& ordner : lockOrdner()) {
        if (ordner.isEmpty()) continue;
        const QString pfad = QDir(ordner).filePath(name);
        if (QFileInfo::exists(pfad)) return pfad;
    }
    return {};
}

std::optional<Halter> halter(const QString& device) {
    const QString pfad = lockDatei(device);
    if (pfad.isEmpty()) return std::nullopt;
    QLockFile lock(pfad);
    Halter h;
    if (!lock.getLockInfo(&h.pid, &h.rechner, &h.programm)) return std::nullopt;
    return h;
}

bool gehaltenVon(const QString& device, const QString& programm) {
    const auto h = halter(device);
    if (!h || h->pid == QCoreApplication::applicationPid() || !lebt(h->pid)) return false;
    if (!h->rechner.isEmpty() && h->rechner != QSysInfo::machineHostName()) return false;
    // The lock names the program; the process behind the id must still run it.
    return h->programm == programm && laufendesProgramm(h->pid) == programm.left(15);
}

}  // namespace PortLock
