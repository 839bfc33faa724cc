#pragma once
// The start, stop and monitoring conditions. Entries are numbered base + channel
// (base 0 start, 2 stop, 4 monitoring); links are 0 start, 1 stop, 2 monitoring.
// Mode 0 "ohne Schwelle", 1 "unterschreiten der Schwelle", 2 "überschreiten der Schwelle";
// link 0 AND, 1 OR, any other link is never met.

#include "base/core/Conditions.h"

struct V;
class Messages;

constexpr int BaseStart = 0;
constexpr int BaseStop = 2;
constexpr int BaseWatch = 4;

constexpr int ModeNone = 0;
constexpr int ModeBelow = 1;
constexpr int ModeAbove = 2;

constexpr int LinkAnd = 0;
constexpr int LinkOr = 1;

// Marks entry base + channel as met when its mode holds for wert, the channel's last
// value (strict comparison). Never clears a flag.
void EvalBedingung(V& v, int base, int channel, double wert);
// At the start of every run: start entries met when they have no threshold, stop
// entries cleared. True when both start entries are met, so the run need not wait.
bool InitBedingungen(V& v);
// On a due value while the run waits for its trigger, with the last value of each
// channel. True (and status " Messung läuft") once the start condition is met.
bool CheckStartBedingung(V& v, Messages& msg, const ChannelValues& values);
// After every complete measurement: true when the stop condition is met.
bool CheckStopBedingung(V& v, const ChannelValues& values);
// On every received record: true when the monitoring condition fires; its two flags
// are then reset.
bool CheckUeberwachung(V& v, const ChannelValues& values);
