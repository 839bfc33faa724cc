#pragma once
// The measurement parameters as the other subsystems use them: taking the fields into the
// shared variables, the start fields set to now, and the checks of the start date and time.
// Implemented by the parameter fields.

class Parameter {
public:
    virtual ~Parameter() = default;

    virtual void ReadParameter() = 0;
    virtual void SetStartJetzt() = 0;
    // True = invalid (the check has shown its own message); false = valid and taken into
    // StartDatum / StartZeit.
    virtual bool CheckStartDatum() = 0;
    virtual bool CheckStartZeit() = 0;
};
