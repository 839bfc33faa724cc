#pragma once
// The instrument link as the other subsystems use it. Receiver is implemented by the
// receive path, PortSetup by the device subsystem's controller (the device-type dialog).

#include <chrono>
#include <cstdint>

class Receiver {
public:
    virtual ~Receiver() = default;

    // Writes the current unit into the unit labels and EinheitText.
    virtual void ShowUnit() = 0;
    // Discards the characters waiting at the port and the record being assembled.
    virtual void ClearReceive() = 0;
    // Reads waiting characters and parses at most one record.
    virtual void ReceiveChars() = 0;

    // When the last record came, on the monotonic clock of UhrMs(); -1 before the first.
    virtual std::int64_t LetzterSatzMs() const = 0;

    // The monotonic clock of LetzterSatzMs, in milliseconds.
    static std::int64_t UhrMs() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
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
