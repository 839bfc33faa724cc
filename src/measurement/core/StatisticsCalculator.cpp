#include "measurement/core/StatisticsCalculator.h"

#include "base/core/V.h"
#include "measurement/core/RunStatistics.h"

void StatisticsCalculator::ResetStatistik() { RunStatistics::ResetStatistik(v_); }

void StatisticsCalculator::UpdateStatistik(int ch, double wert) { RunStatistics::UpdateStatistik(v_, ch, wert); }

QString StatisticsCalculator::FormatZeit(int32_t t) { return RunStatistics::FormatZeit(t, v_.ZeitSchritt); }
