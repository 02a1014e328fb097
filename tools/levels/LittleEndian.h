#pragma once

#include <cstdint>
#include <vector>

// arcade.dat stores every integer little-endian, whatever the machine that reads it.

inline void PutInt32(std::vector<uint8_t>& bytes, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
}

inline int32_t Int32FromBytes(const uint8_t* bytes) {
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) {
        bits = (bits << 8) | bytes[i];
    }
    return static_cast<int32_t>(bits);
}
