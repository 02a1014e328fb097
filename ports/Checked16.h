#pragma once

#include <cstdint>

// The game stores most numbers in 16 bits. Every conversion or sum that may leave that range goes
// through these helpers, which raise OverflowError instead of wrapping.

// Rounds to the nearest integer, ties to even, as the game's integer conversion does.
int16_t ToInt16(double value);
int16_t ToInt16(long long value);
inline int16_t ToInt16(int value) {
    return ToInt16(static_cast<long long>(value));
}
inline int16_t ToInt16(float value) {
    return ToInt16(static_cast<double>(value));
}

// a + b in 16 bits.
inline int16_t Add16(int16_t a, long long b) {
    return ToInt16(static_cast<long long>(a) + b);
}

// Rounds to the nearest integer, ties to even, in the range of a 32-bit integer or fails.
int32_t ToInt32(double value);

// Int(): rounds down, in the range of a 32-bit integer or fails.
int32_t IntFloor32(double value);

// A single-precision value, or an overflow when it lies beyond single precision's range.
float ToSingle(double value);
