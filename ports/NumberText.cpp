#include "NumberText.h"

#include "GameError.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string WithSign(std::string digits, bool negative) {
    return (negative ? "-" : " ") + digits;
}

// Shortest text of at most `significant` digits, without exponent for ordinary game values.
std::string FormatGeneral(double magnitude, int significant) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", significant, magnitude);
    std::string text = buffer;
    // Values below 1 read as ".5", as the game's number text has no leading zero.
    if (text.size() > 1 && text[0] == '0' && text[1] == '.')
        text.erase(0, 1);
    return text;
}

} // namespace

std::string NumberToText(long long value) {
    const bool negative = value < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                                  : static_cast<unsigned long long>(value);
    return WithSign(std::to_string(magnitude), negative);
}

std::string NumberToText(double value) {
    return WithSign(FormatGeneral(std::fabs(value), 15), std::signbit(value) && value != 0);
}

std::string NumberToText(float value) {
    return WithSign(FormatGeneral(std::fabs(static_cast<double>(value)), 7),
                    std::signbit(value) && value != 0);
}

double TextToNumber(std::string_view text, size_t from) {
    // Only signs, digits, the point and the exponent can continue a number: the first other
    // character ends what needs reading, however long the text runs on.
    std::string compact;
    for (size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\n')
            continue;
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e'))
            break;
        compact += c;
    }

    // Longest prefix of the form [sign] digits [. digits] [E [sign] digits].
    size_t end = 0;
    auto digits = [&](size_t from) {
        size_t i = from;
        while (i < compact.size() && compact[i] >= '0' && compact[i] <= '9')
            ++i;
        return i;
    };
    size_t i = 0;
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-'))
        ++i;
    const size_t intEnd = digits(i);
    size_t mantissaEnd = intEnd;
    if (mantissaEnd < compact.size() && compact[mantissaEnd] == '.')
        mantissaEnd = digits(mantissaEnd + 1);
    const bool hasDigits = intEnd > i || mantissaEnd > intEnd + 1;
    if (!hasDigits)
        return 0;
    end = mantissaEnd;
    if (end < compact.size() && (compact[end] == 'E' || compact[end] == 'e')) {
        size_t e = end + 1;
        if (e < compact.size() && (compact[e] == '+' || compact[e] == '-'))
            ++e;
        const size_t expEnd = digits(e);
        if (expEnd > e)
            end = expEnd;
    }
    const double value = std::strtod(compact.substr(0, end).c_str(), nullptr);
    // 400 digits are as much beyond the game's numbers as 1E400: neither may pass for another.
    if (!std::isfinite(value))
        throw OverflowError();
    return value;
}
