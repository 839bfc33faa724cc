#pragma once
// The instrument link as the other subsystems use it. Receiver is implemented by the
// receive path, PortSetup by the device subsystem's controller (the device-type dialog).

#include "base/core/Watcher.h"

// Takes the readings the receive path hands it: the memory download while it goes (in
// place of the reading fields, the watchers and the monitoring check), and the run (each
// reading outside a download, before the watchers hear it).
class ReadingTaker {
public:
    virtual ~ReadingTaker() = default;
    virtual void takeReading(const Reading& a) = 0;
};

class Receiver {
public:
    virtual ~Receiver() = default;

    // Writes the current unit into the unit labels and EinheitText.
    virtual void ShowUnit() = 0;
    // Discards the characters waiting at the port and the record being assembled.
    virtual void ClearReceive() = 0;
    // Reads waiting characters and parses at most one record.
    virtual void ReceiveChars() = 0;
    // From now on every reading goes to `taker` (nullptr: to the fields and watchers again).
    virtual void setReadingTaker(ReadingTaker* taker) = 0;
    // Every reading outside a download goes to `run` first (nullptr: to nobody), then to
    // the fields and the watchers.
    virtual void setRun(ReadingTaker* run) = 0;
};

class PortSetup {
public:
    virtual ~PortSetup() = default;

    // Loads the port settings of the active type (a store failure asks for the type).
    virtual void ReadPortSettings() = 0;
    // (Re)configures and opens the port; true = no failure reported.
    virtual bool ApplyPortSettings() = 0;
    // The modal device-type dialog.
    virtual void ShowGerTyp() = 0;
};
