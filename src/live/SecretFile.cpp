#include "live/SecretFile.h"

#include <QCoreApplication>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int OpenSecretFile(const QString& path, SecretFile& f) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    const int statError = ::fstat(fd, &f.status) == 0 ? 0 : errno;
    if (statError != 0 || !S_ISREG(f.status.st_mode) || !f.file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return statError != 0 ? statError : NotRegularFile;
    }
    return 0;
}

QString OpenFaultText(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return QCoreApplication::translate("SecretFile", "die Datei gibt es nicht");
    case EACCES:
    case EPERM: return QCoreApplication::translate("SecretFile", "das Leserecht fehlt");
    case ELOOP: return QCoreApplication::translate("SecretFile", "zu viele symbolische Verweise");
    case ENAMETOOLONG: return QCoreApplication::translate("SecretFile", "der Name ist zu lang");
    default: return QCoreApplication::translate("SecretFile", "Systemfehler %1").arg(error);
    }
}

QString OpenFaultSentence(int error) {
    const QString t = OpenFaultText(error);
    return t.front().toUpper() + t.mid(1) + QLatin1Char('.');
}
