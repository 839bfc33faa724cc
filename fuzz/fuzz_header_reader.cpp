// Header reader against arbitrary bytes: it must never crash, and whatever it accepts must
// write back to a header that reads again with the same settings.
#include "files/core/HedFile.h"
#include "files/core/ItemReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

bool sane(double x) { return std::fabs(x) < 1e12; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ItemReader reader(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const HedLesung first = HedFile::parse(reader, HedDaten{});
    if (!first.ok) return 0;
    const HedDaten& d = first.daten;
    bool allSane = sane(d.ObereGrenze) && sane(d.UntereGrenze) && sane(d.IntervallZeit);
    for (double s : d.Schwelle) allSane = allSane && sane(s);
    if (!allSane) return 0;  // values no field accepts; the digit patterns are not made for them

    ItemReader again(HedFile::format(d));
    const HedLesung second = HedFile::parse(again, HedDaten{});
    if (!second.ok || second.version != 25) std::abort();
    const HedDaten& e = second.daten;
    if (e.AnzMesswerte != d.AnzMesswerte || e.TriggerModus != d.TriggerModus || e.Verknuepfung != d.Verknuepfung ||
        e.Hupe != d.Hupe || e.LaunchPrg != d.LaunchPrg || e.Celsius != d.Celsius || e.KanalModus != d.KanalModus ||
        e.Tag != d.Tag || e.Monat != d.Monat || e.Jahr != d.Jahr || e.Std != d.Std || e.Min != d.Min)
        std::abort();
    // Program lines and description come back whole (code page aside: compare the bytes).
    if (HedFile::format(e) != HedFile::format(d)) {
        // Limits and thresholds are taken to 0.1 degree on the first write; from then on the
        // header is stable.
        ItemReader third(HedFile::format(e));
        const HedLesung L3 = HedFile::parse(third, HedDaten{});
        if (!L3.ok || HedFile::format(L3.daten) != HedFile::format(e)) std::abort();
    }
    return 0;
}
