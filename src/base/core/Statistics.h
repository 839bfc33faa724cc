#pragma once
// Statistics and time labels of the current series as the run, the loader and the
// outputs use them. Implemented by the statistics of the measurement subsystem.

#include <QString>
#include <cstdint>

class Statistics {
public:
    virtual ~Statistics() = default;

    virtual void ResetStatistik() = 0;
    // Folds the value wert of channel ch into its minimum, maximum and average.
    virtual void UpdateStatistik(int ch, double wert) = 0;
    virtual void ShowStatistik(int ch) = 0;
    // Time label of a time of day in seconds, with seconds when the step is below a minute.
    virtual QString FormatZeit(int32_t t) = 0;
};
