#pragma once

#include <string>
#include <string_view>

// The game's one pair of number <-> text rules, shared by captions, the game link and the news.

// A leading blank for values of 0 or more, a minus sign otherwise; a fraction only when the value
// has one (single-precision values show at most 7 significant digits).
std::string NumberToText(double value);
std::string NumberToText(float value);
std::string NumberToText(long long value);
inline std::string NumberToText(int value) {
    return NumberToText(static_cast<long long>(value));
}

// Skips blanks, tabs and line feeds wherever they stand and reads the leading decimal number up
// to the first character that cannot continue it; text without a number gives 0. A number beyond
// the range of a double, in digits or by its exponent, raises OverflowError.
double TextToNumber(std::string_view text, size_t from = 0);
