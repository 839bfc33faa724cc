#pragma once
// What the tests of tkv-record share: the built recorder, the instrument type it is run
// with, the bytes and lines of a file, an empty settings profile, the recorder's caught
// output, and a header with its start time blanked (two runs differ only there).

#include "doubles/ManualClock.h"
#include "files/core/HedFile.h"

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QProcessEnvironment>
#include <QString>

#include <cstdio>

inline const QString kTyp = QStringLiteral("QX9100/9200");
inline const QString kRecord = QStringLiteral(TKV_BIN_DIR "/tkv-record");

inline QByteArray lesen(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a recorder (tkv-record's Recorder) in this process until it is over: its exit code.
template <class Recorder>
int aufnahmeLaufen(Recorder& r) {
    int code = -1;
    bool fertig = false;
    QEventLoop loop;
    QObject::connect(&r, &Recorder::fertig, &loop, [&](int c) {
        code = c;
        fertig = true;
        loop.quit();
    });
    r.starten();
    if (!fertig) loop.exec();
    return code;
}

// The same on a ManualClock: the clock is moved on until the recorder is over (at most
// `grenzeMs` of its time); -1 when it was not over by then.
template <class Recorder>
int aufnahmeLaufen(Recorder& r, ManualClock& uhr, std::int64_t grenzeMs = 3600000) {
    int code = -1;
    bool fertig = false;
    const QMetaObject::Connection c = QObject::connect(&r, &Recorder::fertig, &r, [&](int n) {
        code = n;
        fertig = true;
    });
    r.starten();
    const std::int64_t bis = uhr.elapsedMs() + grenzeMs;
    uhr.runWhile([&] { return !fertig && uhr.elapsedMs() < bis; });
    QObject::disconnect(c);
    return code;
}

inline int zeilenIn(const QString& path) { return int(lesen(path).count('\n')); }

// The environment of a recorder started with no settings of the user.
inline QProcessEnvironment leeresProfil(const QString& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir);
    return env;
}

// Everything written to a file the recorder's output went to.
inline QByteArray inhalt(std::FILE* f) {
    QByteArray out;
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, qsizetype(n));
    return out;
}

// The header lines with the start date and time (Tag, Monat, Jahr, Std, Min) blanked.
inline QList<QByteArray> kopfOhneZeit(const QString& path) {
    QList<QByteArray> l = lesen(path).split('\n');
    for (int i = HedFeld::Tag + 1; i <= HedFeld::Min + 1 && i < l.size(); ++i) l[i] = "(Zeit)";
    return l;
}
