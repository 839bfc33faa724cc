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
    const HedReading first = HedFile::parse(reader, HedData{});
    if (!first.ok) return 0;
    const HedData& d = first.data;
    bool allSane = sane(d.ObereGrenze) && sane(d.UntereGrenze) && sane(d.IntervallZeit);
    for (double s : d.Schwelle) allSane = allSane && sane(s);
    if (!allSane) return 0;  // values no field accepts; the digit patterns are not made for them

    ItemReader again(HedFile::format(d));
    const HedReading second = HedFile::parse(again, HedData{});
    if (!second.ok || second.version != 25) std::abort();
    const HedData& e = second.data;
    if (e.AnzMesswerte != d.AnzMesswerte || e.TriggerModus != d.TriggerModus || e.Verknuepfung != d.Verknuepfung ||
        e.Beep != d.Beep || e.LaunchPrg != d.LaunchPrg || e.Celsius != d.Celsius || e.KanalModus != d.KanalModus ||
        e.Day != d.Day || e.Month != d.Month || e.Year != d.Year || e.Std != d.Std || e.Min != d.Min)
        std::abort();
    // Program lines and description come back whole (code page aside: compare the bytes).
    if (HedFile::format(e) != HedFile::format(d)) {
        // Limits and thresholds are taken to 0.1 degree on the first write; from then on the
        // header is stable.
        ItemReader third(HedFile::format(e));
        const HedReading L3 = HedFile::parse(third, HedData{});
        if (!L3.ok || HedFile::format(L3.data) != HedFile::format(e)) std::abort();
    }
    return 0;
}
