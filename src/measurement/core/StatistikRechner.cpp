#include "measurement/core/StatistikRechner.h"

#include "base/core/V.h"
#include "measurement/core/Statistik.h"

void StatistikRechner::ResetStatistik() { Statistik::ResetStatistik(v_); }

void StatistikRechner::UpdateStatistik(int ch, double wert) { Statistik::UpdateStatistik(v_, ch, wert); }

QString StatistikRechner::FormatZeit(int32_t t) { return Statistik::FormatZeit(t, v_.ZeitSchritt); }
