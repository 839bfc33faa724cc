#pragma once
// Conversions of computed coordinates to whole numbers. "Integer" is 16-bit and "Long"
// 32-bit; both round to the nearest whole number, halves to even. A value that is not
// finite (a division by zero) or does not fit has no result: the caller skips the step
// that needed it and goes on with the next one.

#include "base/core/NumText.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace WholeNumber {

inline std::optional<int> Integer(double x) {
    if (!std::isfinite(x) || x < -32768.5 || x > 32767.5) return std::nullopt;
    const int32_t r = NumText::RoundEven(x);
    if (r < -32768 || r > 32767) return std::nullopt;
    return int(r);
}

inline std::optional<int32_t> Long(double x) {
    if (!std::isfinite(x) || x < -2147483648.5 || x > 2147483647.5) return std::nullopt;
    return NumText::RoundEven(x);
}

}  // namespace WholeNumber
