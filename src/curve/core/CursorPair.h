#pragma once
// What the cursor pair reads off the curve: the time between the two cursors, the
// temperature difference per channel and the rate per channel, as the fields show them.

#include <QString>

struct V;

struct CursorPair {
    QString dt;     // "0:01:30", negative when the second cursor lies before the first
    QString dT;     // per channel "1,5 / -0,3 K" ("°F" for a Fahrenheit series); "-" for a channel without both values
    QString rate;   // per channel "1,00 / -0,20 K/min"; "-" where the time between is 0
};

// The differences from sample a (the cursor) to sample b (the second cursor) of the
// series in memory, with the regional decimal separator.
CursorPair CursorPairDifference(const V& v, int a, int b);

// A span of seconds as "h:mm:ss" with its sign, tenths of a second when it has them.
QString TimeSpan(double seconds);
