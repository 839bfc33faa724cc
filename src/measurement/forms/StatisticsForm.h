#pragma once
// The statistics with the labels of the page "Min-Max": lblMin, lblMax and lblDurchschnitt
// per channel.

#include "measurement/core/StatisticsCalculator.h"

class FrmMain;

class StatisticsForm : public StatisticsCalculator {
public:
    StatisticsForm(V& v, FrmMain& w) : StatisticsCalculator(v), w_(w) {}

    // The statistics start again and the six labels show the empty text.
    void ResetStatistik() override;
    // MinWert, MaxWert and MittelWert of channel ch in "#0.0" with the regional decimal
    // separator. Channels without labels (slot 2) show nothing.
    void ShowStatistik(int ch) override;

private:
    FrmMain& w_;
};
