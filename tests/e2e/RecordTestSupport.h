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

inline const QString kType = QStringLiteral("QX9100/9200");
inline const QString kRecord = QStringLiteral(TKV_BIN_DIR "/tkv-record");

inline QByteArray readIn(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a recorder (tkv-record's Recorder) in this process until it is over: its exit code.
template <class Recorder>
int recordingRuns(Recorder& r) {
    int code = -1;
    bool done = false;
    QEventLoop loop;
    QObject::connect(&r, &Recorder::done, &loop, [&](int c) {
        code = c;
        done = true;
        loop.quit();
    });
    r.start();
    if (!done) loop.exec();
    return code;
}

// The same on a ManualClock: the clock is moved on until the recorder is over (at most
// `limitMs` of its time); -1 when it was not over by then.
template <class Recorder>
int recordingRuns(Recorder& r, ManualClock& clock, std::int64_t limitMs = 3600000) {
    int code = -1;
    bool done = false;
    const QMetaObject::Connection c = QObject::connect(&r, &Recorder::done, &r, [&](int n) {
        code = n;
        done = true;
    });
    r.start();
    const std::int64_t until = clock.elapsedMs() + limitMs;
    clock.runWhile([&] { return !done && clock.elapsedMs() < until; });
    QObject::disconnect(c);
    return code;
}

inline int linesIn(const QString& path) { return int(readIn(path).count('\n')); }

// The environment of a recorder started with no settings of the user.
inline QProcessEnvironment emptyProfile(const QString& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir);
    return env;
}

// Everything written to a file the recorder's output went to.
inline QByteArray content(std::FILE* f) {
    QByteArray out;
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, qsizetype(n));
    return out;
}

// The header lines with the start date and time (Tag, Monat, Jahr, Std, Min) blanked.
inline QList<QByteArray> headerWithoutTime(const QString& path) {
    QList<QByteArray> l = readIn(path).split('\n');
    for (int i = HedField::Day + 1; i <= HedField::Min + 1 && i < l.size(); ++i) l[i] = "(Zeit)";
    return l;
}
