#pragma once
// The start, stop and monitoring conditions and their alarm actions as the run engine and
// the receive path use them. Implemented by Bedingungspruefung.

class Bedingungen {
public:
    virtual ~Bedingungen() = default;

    virtual void InitBedingungen() = 0;
    virtual bool CheckStartBedingung() = 0;
    virtual bool CheckStopBedingung() = 0;
    virtual bool CheckUeberwachung() = 0;
    virtual void AlarmStart() = 0;
    virtual void AlarmStop() = 0;
    virtual void AlarmUeberwachung() = 0;
};
