// TIM reader against arbitrary bytes: never a crash; whatever it accepts goes forward in
// time, and every accepted time written again reads back as the same instant and offset.
#include "files/core/TimeStamps.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TimeStamps::TimLesung L = TimeStamps::lies(bytes);
    using E = TimeStamps::TimLesung::Ergebnis;
    if (L.ergebnis == E::KeineDatei) std::abort();
    if (L.ergebnis == E::Ungueltig) {
        if (!L.zeiten.empty() || L.grund.isEmpty()) std::abort();
        return 0;
    }
    for (size_t i = 0; i < L.zeiten.size(); ++i) {
        if (i > 0 && L.zeiten[i].msUtc < L.zeiten[i - 1].msUtc) std::abort();
        const QByteArray text = TimeStamps::isoText(L.zeiten[i], true);
        TimeStamps::Zeitpunkt back;
        if (!TimeStamps::parseZeile(text.constData(), text.size(), back) || !(back == L.zeiten[i])) std::abort();
    }
    return 0;
}
