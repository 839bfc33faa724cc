#include "measurement/core/Condition.h"

#include "base/core/Messages.h"
#include "base/core/V.h"

namespace {
// Whether the link k holds over the flags of entries base and base + 1.
bool verknuepft(const V& v, int k, int base) {
    const bool a = v.BedingungErfuellt[base], b = v.BedingungErfuellt[base + 1];
    switch (v.Verknuepfung[k]) {
    case VerknUnd: return a && b;
    case VerknOder: return a || b;
    default: return false;
    }
}
}  // namespace

void EvalBedingung(V& v, int base, int channel, double wert) {
    const int e = base + channel;
    if (e < 0 || e > 5 || channel < 0 || channel > 1) return;
    switch (v.TriggerModus[e]) {
    case ModusOhne: v.BedingungErfuellt[e] = true; break;
    case ModusUnter: if (wert < v.Schwelle[e]) v.BedingungErfuellt[e] = true; break;
    case ModusUeber: if (wert > v.Schwelle[e]) v.BedingungErfuellt[e] = true; break;
    default: break;
    }
}

bool InitBedingungen(V& v) {
    v.BedingungErfuellt[0] = v.TriggerModus[0] == ModusOhne;
    v.BedingungErfuellt[1] = v.TriggerModus[1] == ModusOhne;
    v.BedingungErfuellt[2] = false;
    v.BedingungErfuellt[3] = false;
    return v.BedingungErfuellt[0] && v.BedingungErfuellt[1];
}

bool CheckStartBedingung(V& v, Messages& msg, const ChannelValues& werte) {
    EvalBedingung(v, BasisStart, 0, werte[0]);
    EvalBedingung(v, BasisStart, 1, werte[1]);
    if (!verknuepft(v, 0, BasisStart)) return false;
    msg.SetStatus(QStringLiteral(" Messung läuft"));
    return true;
}

bool CheckStopBedingung(V& v, const ChannelValues& werte) {
    EvalBedingung(v, BasisStop, 0, werte[0]);
    EvalBedingung(v, BasisStop, 1, werte[1]);
    return verknuepft(v, 1, BasisStop);
}

bool CheckUeberwachung(V& v, const ChannelValues& werte) {
    EvalBedingung(v, BasisUeberwachung, 0, werte[0]);
    EvalBedingung(v, BasisUeberwachung, 1, werte[1]);
    if (!verknuepft(v, 2, BasisUeberwachung)) return false;
    v.BedingungErfuellt[4] = false;
    v.BedingungErfuellt[5] = false;
    return true;
}
