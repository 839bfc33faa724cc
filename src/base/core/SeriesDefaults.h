#pragma once
// What a new series starts with: the parameter fields as the window starts, and the
// conditions the command "Neu" sets. The window's controls and the recorder's option
// fields both take them from here.

#include <QString>
#include <array>

namespace SeriesDefaults {

// The texts of the parameter fields.
inline const QString ObereGrenze = QStringLiteral("100");
inline const QString UntereGrenze = QStringLiteral("-50");
inline const QString IntervallZeit = QStringLiteral("1");
inline const QString AnzMesswerte = QStringLiteral("100");

// The condition entries (base + channel: 0 start, 2 stop, 4 watch): the start condition
// without a threshold, stop and watch on falling below -200 degrees.
constexpr std::array<int, 6> TriggerModus{0, 0, 1, 1, 1, 1};
constexpr double Schwelle = -200;                                 // of an entry with a mode
inline const QString ThresholdText = QStringLiteral("-200");      // its field
// The link of each condition: channel 1 and channel 2.
constexpr int Verknuepfung = 0;

}  // namespace SeriesDefaults
