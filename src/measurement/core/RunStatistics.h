#pragma once
// Minimum, maximum and average per channel, folded in value by value, and the time label
// of a time of day. The labels themselves are shown by the main window's statistics view.

#include <QString>
#include <cstdint>

struct V;

namespace RunStatistics {

// MinWert := 1150, MaxWert := -200, SummeWerte := 0 for channels 0 and 1; MittelWert
// keeps its value.
void ResetStatistik(V& v);

// Folds the value x of channel ch into the channel's minimum, maximum and sum; the average
// is formed once MessZaehler exceeds 1. ch is 0 to 2.
void UpdateStatistik(V& v, int ch, double x);

// "hh:mm", with ":ss" appended when zeitSchritt is below 60. Hours above 23 wrap around
// the day; a negative time counts back from midnight.
QString FormatZeit(int32_t t, double zeitSchritt);

}  // namespace RunStatistics
