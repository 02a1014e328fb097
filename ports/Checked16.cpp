#include "Checked16.h"

#include "GameError.h"

#include <cmath>
#include <limits>

namespace {

// A whole number in the range of Int, or an overflow (also for NaN and infinities).
template <class Int> Int Fit(double whole) {
    if (!(whole >= std::numeric_limits<Int>::min() && whole <= std::numeric_limits<Int>::max()))
        throw OverflowError();
    return static_cast<Int>(whole);
}

} // namespace

// std::nearbyint rounds with the default mode: to nearest, ties to even.
int16_t ToInt16(double value) {
    return Fit<int16_t>(std::nearbyint(value));
}

int16_t ToInt16(long long value) {
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        throw OverflowError();
    return static_cast<int16_t>(value);
}

int32_t ToInt32(double value) {
    return Fit<int32_t>(std::nearbyint(value));
}

int32_t IntFloor32(double value) {
    return Fit<int32_t>(std::floor(value));
}

float ToSingle(double value) {
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        throw OverflowError();
    return static_cast<float>(value);
}
