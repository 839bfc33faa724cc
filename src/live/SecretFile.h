#pragma once
// A file whose content the service or the MQTT publisher takes (a key, a password, a
// certificate), opened once: read-only, without waiting on a FIFO, and what is checked
// afterwards (its kind, its rights) is the file that was opened, not one put in its place
// since.

#include <QFile>
#include <QString>

#include <sys/stat.h>

struct SecretFile {
    QFile file;
    struct stat status {};
};

// OpenSecretFile's answer for a file that is there but not a regular file (a folder, a FIFO).
constexpr int NotRegularFile = -1;

// 0 when f is open on a regular file; otherwise the system's error number, or NotRegularFile.
int OpenSecretFile(const QString& path, SecretFile& f);

// Why a file could not be opened (a system error number), German to its end and not the
// system's English: "die Datei gibt es nicht", "das Leserecht fehlt", …
QString OpenFaultText(int error);
// The same as a sentence of its own: "Die Datei gibt es nicht."
QString OpenFaultSentence(int error);
