// TIM reader against arbitrary bytes: never a crash; whatever it accepts goes forward in
// time, and every accepted time written again reads back as the same instant and offset.
#include "files/core/TimeStamps.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TimeStamps::TimReading L = TimeStamps::read(bytes);
    using E = TimeStamps::TimReading::Result;
    if (L.result == E::NoFile) std::abort();
    if (L.result == E::Invalid) {
        if (!L.times.empty() || L.reason.isEmpty()) std::abort();
        return 0;
    }
    for (size_t i = 0; i < L.times.size(); ++i) {
        if (i > 0 && L.times[i].msUtc < L.times[i - 1].msUtc) std::abort();
        const QByteArray text = TimeStamps::isoText(L.times[i], true);
        TimeStamps::Moment back;
        if (!TimeStamps::parseLine(text.constData(), text.size(), back) || !(back == L.times[i])) std::abort();
    }
    return 0;
}
