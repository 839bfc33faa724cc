#include "measurement/core/Condition.h"

#include "base/core/Messages.h"
#include "base/core/V.h"

#include <QCoreApplication>

namespace {
// Whether the link k holds over the flags of entries base and base + 1.
bool linked(const V& v, int k, int base) {
    const bool a = v.BedingungErfuellt[base], b = v.BedingungErfuellt[base + 1];
    switch (v.Verknuepfung[k]) {
    case LinkAnd: return a && b;
    case LinkOr: return a || b;
    default: return false;
    }
}
}  // namespace

void EvalBedingung(V& v, int base, int channel, double wert) {
    const int e = base + channel;
    if (e < 0 || e > 5 || channel < 0 || channel > 1) return;
    switch (v.TriggerModus[e]) {
    case ModeNone: v.BedingungErfuellt[e] = true; break;
    case ModeBelow: if (wert < v.Schwelle[e]) v.BedingungErfuellt[e] = true; break;
    case ModeAbove: if (wert > v.Schwelle[e]) v.BedingungErfuellt[e] = true; break;
    default: break;
    }
}

bool InitBedingungen(V& v) {
    v.BedingungErfuellt[0] = v.TriggerModus[0] == ModeNone;
    v.BedingungErfuellt[1] = v.TriggerModus[1] == ModeNone;
    v.BedingungErfuellt[2] = false;
    v.BedingungErfuellt[3] = false;
    return v.BedingungErfuellt[0] && v.BedingungErfuellt[1];
}

bool CheckStartBedingung(V& v, Messages& msg, const ChannelValues& values) {
    EvalBedingung(v, BaseStart, 0, values[0]);
    EvalBedingung(v, BaseStart, 1, values[1]);
    if (!linked(v, 0, BaseStart)) return false;
    msg.SetStatus(QCoreApplication::translate("RunEngine", " Messung läuft"));
    return true;
}

bool CheckStopBedingung(V& v, const ChannelValues& values) {
    EvalBedingung(v, BaseStop, 0, values[0]);
    EvalBedingung(v, BaseStop, 1, values[1]);
    return linked(v, 1, BaseStop);
}

bool CheckUeberwachung(V& v, const ChannelValues& values) {
    EvalBedingung(v, BaseWatch, 0, values[0]);
    EvalBedingung(v, BaseWatch, 1, values[1]);
    if (!linked(v, 2, BaseWatch)) return false;
    v.BedingungErfuellt[4] = false;
    v.BedingungErfuellt[5] = false;
    return true;
}
