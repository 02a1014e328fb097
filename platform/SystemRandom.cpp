#include "SystemRandom.h"

#include <chrono>

double SystemRandom::Next() {
    // 53 random bits scaled into [0, 1): never 1.0, unlike some library distributions.
    return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
}

void SystemRandom::ReseedFromTime() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    generator_.seed(
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}
