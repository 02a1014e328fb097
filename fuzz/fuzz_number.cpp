// The text-to-number rule on any text, and the number-to-text rule on what it reads.

#include "platform/NumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double value = TextToNumber(text);
    if (!std::isfinite(value))
        __builtin_trap(); // the rule gives a number, never an infinity
    const std::string back = NumberToText(value);
    if (back.empty() || (back[0] != ' ' && back[0] != '-'))
        __builtin_trap();
    if (size > 0)
        (void)TextToNumber(text, size / 2);
    return 0;
}
