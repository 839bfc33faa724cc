#pragma once
// One measurement of a run: the values the run took and when. The run hands it to the series
// files to write, and tells it to the watchers once it is written and synced.

#include <QDateTime>

struct RecordedValue {
    int no = 0;                        // 1-based, the record's place in the values file
    QDateTime time;                    // the time stamp as the TIM file holds it
    bool has[2] = {false, false};      // which channels the record holds
    double wert[2] = {0, 0};           // their values, in the series' unit
    bool celsius = true;
};
