// The text-to-number rule on any text, and the number-to-text rule on what it reads.

#include "ports/GameError.h"
#include "ports/NumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The rule gives a number, never an infinity; a number beyond any the game holds overflows.
void ReadAndWriteBack(const std::string& text, size_t from) {
    double value = 0;
    try {
        value = TextToNumber(text, from);
    } catch (const OverflowError&) {
        return;
    }
    if (!std::isfinite(value))
        __builtin_trap();
    const std::string back = NumberToText(value);
    if (back.empty() || (back[0] != ' ' && back[0] != '-'))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadAndWriteBack(text, 0);
    if (size > 0)
        ReadAndWriteBack(text, size / 2);
    return 0;
}
