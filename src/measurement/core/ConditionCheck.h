#pragma once
// The conditions and alarms of a run: the checks of the values they are handed against the
// thresholds of the shared state, and the alarm
// actions with the settings the window (or a read header) holds at the moment of the alarm.

#include "measurement/core/Alarm.h"
#include "base/core/Conditions.h"

struct V;
class Messages;
class Shell;

// Where the alarm settings of condition k (0 start, 1 stop, 2 monitoring) come from.
class AlarmSettings {
public:
    virtual ~AlarmSettings() = default;
    virtual AlarmAction action(int k) const = 0;
};

class ConditionCheck : public Conditions {
public:
    ConditionCheck(V& v, Messages& msg, Shell& shell, const AlarmSettings& alarms)
        : v_(v), msg_(msg), shell_(shell), alarms_(alarms) {}

    bool InitBedingungen() override;
    bool CheckStartBedingung(const ChannelValues& values) override;
    bool CheckStopBedingung(const ChannelValues& values) override;
    bool CheckUeberwachung(const ChannelValues& values) override;
    void AlarmStart() override;
    void AlarmStop() override;
    void AlarmUeberwachung() override;

private:
    V& v_;
    Messages& msg_;
    Shell& shell_;
    const AlarmSettings& alarms_;
};
