#pragma once
// The start, stop and monitoring conditions and their alarm actions as the run engine and
// the receive path use them. Implemented by ConditionCheck.

#include <array>

// The last value of each channel (0 = "Kanal 1", 1 = "Kanal 2"): a condition joins the
// entries of both channels, each checked against its channel's last value.
using ChannelValues = std::array<double, 2>;

class Conditions {
public:
    virtual ~Conditions() = default;

    // At the start of a run: true when the start condition is met without waiting.
    virtual bool InitBedingungen() = 0;
    // On a due measurement while the run waits for its trigger: true once it is met.
    virtual bool CheckStartBedingung(const ChannelValues& values) = 0;
    // After every complete measurement: true when the stop condition is met.
    virtual bool CheckStopBedingung(const ChannelValues& values) = 0;
    // On every reading outside a download: true when the monitoring condition fires.
    virtual bool CheckUeberwachung(const ChannelValues& values) = 0;
    virtual void AlarmStart() = 0;
    virtual void AlarmStop() = 0;
    virtual void AlarmUeberwachung() = 0;
};
