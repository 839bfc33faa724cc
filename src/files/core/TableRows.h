#pragma once
// Walks the values file of a series measurement by measurement, as the value table
// (copy and print) numbers and times them: measurements counted from 1, the running
// time of day growing by the interval taken to whole seconds (halves to even).

#include "files/core/ItemReader.h"

#include <cstdint>

struct TableRow {
    int n = 0;            // measurement number, from 1
    int32_t t = 0;        // time of day in seconds of this measurement
    int slot = 0;         // channel slot of the (first) record
    double a = 0;         // the value (two channels: channel 1)
    double b = 0;         // two channels: channel 2
    bool hasB = false;    // false when a two-channel measurement is cut after its first record
};

class TableRows {
public:
    enum class Step { Row, End, Error };

    TableRows(ItemReader& reader, bool twoChannel, double intervallZeit, int32_t startSekunde)
        : reader_(reader), twoChannel_(twoChannel), interval_(intervallZeit), t_(startSekunde) {}

    // Reads the next measurement. Row: `row` holds it (a cut two-channel measurement comes
    // as a Row without hasB and the walk ends after it). End: the end mark or the end of
    // the file. Error: a text where a number belongs.
    Step next(TableRow& row);

private:
    ItemReader& reader_;
    bool twoChannel_;
    double interval_;
    int32_t t_;
    int n_ = 0;
    bool done_ = false;
};
