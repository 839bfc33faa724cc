#pragma once
// The conditions and alarms of a run: the checks of the values they are handed against the
// thresholds of the shared state, and the alarm
// actions with the settings the window (or a read header) holds at the moment of the alarm.

#include "measurement/core/Alarm.h"
#include "base/core/Bedingungen.h"

struct V;
class Messages;
class Shell;

// Where the alarm settings of condition k (0 start, 1 stop, 2 monitoring) come from.
class AlarmEinstellungen {
public:
    virtual ~AlarmEinstellungen() = default;
    virtual AlarmAktion aktion(int k) const = 0;
};

class Bedingungspruefung : public Bedingungen {
public:
    Bedingungspruefung(V& v, Messages& msg, Shell& shell, const AlarmEinstellungen& alarme)
        : v_(v), msg_(msg), shell_(shell), alarme_(alarme) {}

    bool InitBedingungen() override;
    bool CheckStartBedingung(const ChannelValues& werte) override;
    bool CheckStopBedingung(const ChannelValues& werte) override;
    bool CheckUeberwachung(const ChannelValues& werte) override;
    void AlarmStart() override;
    void AlarmStop() override;
    void AlarmUeberwachung() override;

private:
    V& v_;
    Messages& msg_;
    Shell& shell_;
    const AlarmEinstellungen& alarme_;
};
