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

class RecordAusgabe final : public Watcher {
public:
    // clock: the time at the start of each line on standard error.
    RecordAusgabe(V& v, const Clock& clock, bool quiet);

    std::FILE* aus = stdout;
    std::FILE* fehler = stderr;

    // A status text of the program (the status line of the window).
    void status(const QString& text);
    // A line on standard error with the time; ends a progress bar first.
    void meldeLeitung(const QString& text);
    // Ends a progress bar that is on the current line.
    void zeilenende();

    // Watcher
    void reading(const Reading& a) override;
    void instrumentSilent(bool stumm, const QDateTime& seit) override;
    void portChanged(bool offen, const QString& text) override;
    void invalidRecord() override {}
    void runStateChanged(const RunStatus&) override {}
    void valueRecorded(const RecordedValue& w) override;
    void conditionMet(const ConditionHit&) override {}

private:
    void fortschritt(const QString& zeile);

    V& v_;
    const Clock& clock_;
    bool quiet_;
    bool terminal_ = false;     // stdout is a terminal: progress bar
    bool balken_ = false;       // a progress bar is on the current line
    bool leitungWeg_ = false;   // the port's device went away
    QString letzterStatus_;
};
