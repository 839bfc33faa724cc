#pragma once
// What tkv-record tells its user, as one watcher of the run and the instrument link: a
// line per measurement on standard output (or a progress bar on a terminal), and on
// standard error the status changes and what happens on the link, each change once:
// the port lost and back, the instrument silent and sending again (outside a run the
// silence watch finds it, during a run the run).

#include "base/core/Watcher.h"

#include <QString>
#include <cstdio>

struct V;
class Clock;

class RecordOutput final : public Watcher {
public:
    // clock: the time at the start of each line on standard error.
    RecordOutput(V& v, const Clock& clock, bool quiet);

    std::FILE* off = stdout;
    std::FILE* error = stderr;

    // A status text of the program (the status line of the window).
    void status(const QString& text);
    // A line on standard error with the time; ends a progress bar first.
    void reportLine(const QString& text);
    // Ends a progress bar that is on the current line.
    void lineEnd();

    // Watcher
    void reading(const Reading& a) override;
    void instrumentSilent(bool silent, const QDateTime& since) override;
    void portChanged(bool open, const QString& text) override;
    void invalidRecord() override {}
    void runStateChanged(const RunStatus&) override {}
    void valueRecorded(const RecordedValue& w) override;
    void conditionMet(const ConditionHit&) override {}

private:
    void progress(const QString& line);

    V& v_;
    const Clock& clock_;
    bool quiet_;
    bool terminal_ = false;     // stdout is a terminal: progress bar
    bool bar_ = false;          // a progress bar is on the current line
    bool lineGone_ = false;     // the port's device went away
    QString lastStatus_;
};
