#pragma once
// The statistics of the shared state: minimum, maximum and average folded in value by
// value, and the time labels. Shows nothing; the main window's statistics view adds the
// labels of "Min-Max" on top of it.

#include "base/core/Statistics.h"

struct V;

class StatisticsCalculator : public Statistics {
public:
    explicit StatisticsCalculator(V& v) : v_(v) {}

    void ResetStatistik() override;
    void UpdateStatistik(int ch, double wert) override;
    void ShowStatistik(int) override {}
    QString FormatZeit(int32_t t) override;

protected:
    V& v_;
};
