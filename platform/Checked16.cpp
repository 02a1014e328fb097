#include "Checked16.h"

#include "GameError.h"

#include <cmath>
#include <limits>

int16_t ToInt16(double value) {
    const double rounded = std::nearbyint(value); // default rounding: to nearest, ties to even
    if (!(rounded >= std::numeric_limits<int16_t>::min() &&
          rounded <= std::numeric_limits<int16_t>::max()))
        throw OverflowError(); // also NaN
    return static_cast<int16_t>(rounded);
}

int16_t ToInt16(long long value) {
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        throw OverflowError();
    return static_cast<int16_t>(value);
}

int32_t ToInt32(double value) {
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<int32_t>::min() &&
          rounded <= std::numeric_limits<int32_t>::max()))
        throw OverflowError();
    return static_cast<int32_t>(rounded);
}

int32_t IntFloor32(double value) {
    const double floored = std::floor(value);
    if (!(floored >= std::numeric_limits<int32_t>::min() &&
          floored <= std::numeric_limits<int32_t>::max()))
        throw OverflowError();
    return static_cast<int32_t>(floored);
}
