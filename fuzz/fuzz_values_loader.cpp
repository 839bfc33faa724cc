// Values loader against arbitrary bytes: never a crash, never a write outside Werte, the
// counter within its bounds and the unused slots left as "no value" past the count.
#include "base/core/V.h"
#include "files/core/ItemReader.h"
#include "files/core/ValuesFile.h"
#include "measurement/core/StatisticsCalculator.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static V v;
    if (size == 0) return 0;
    v.KanalModus = data[0] % 3;
    ItemReader reader(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    StatisticsCalculator statistics(v);
    ValuesFile::loadValues(v, reader, statistics);
    if (v.MessZaehler < 0 || v.MessZaehler > MAX_SAMPLES) std::abort();
    if (v.KanalModus == 0 && v.MessZaehler != 0) std::abort();
    for (int ch = 0; ch < 2; ++ch)
        if (v.MinWert[ch] > TEMP_MAX || v.MaxWert[ch] < TEMP_MIN) std::abort();
    const int next = int(v.MessZaehler) + 1;
    for (int i = next; i < MAX_SAMPLES && i < next + 4; ++i)
        if (v.Werte[0][i] != KEIN_WERT || v.Werte[1][i] != KEIN_WERT) std::abort();
    return 0;
}
