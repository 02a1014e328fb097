#pragma once

#include "LittleEndian.h"
#include "world/GameFileFormat.h"

#include <cstdint>
#include <vector>

// A data file read the way the game reads it: positions count from 1, and bytes past the end
// read as 0.
class FileBytes {
public:
    explicit FileBytes(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    long long Size() const { return static_cast<long long>(bytes_.size()); }
    bool Reaches(long long position) const { return position >= 1 && position <= Size(); }
    bool Holds(long long position, long long length) const {
        return position >= 1 && position - 1 + length <= Size();
    }

    // How many items of itemSize bytes, laid end to end from position, begin inside the file.
    long long ItemsStartingFrom(long long position, long long itemSize) const {
        return Reaches(position) ? (Size() - position + itemSize) / itemSize : 0;
    }

    uint8_t Byte(long long position) const { return Reaches(position) ? bytes_[position - 1] : 0; }

    int32_t Int32(long long position) const {
        uint8_t bytes[4];
        for (int i = 0; i < 4; ++i) {
            bytes[i] = Byte(position + i);
        }
        return Int32FromBytes(bytes);
    }

    ScriptInstr Record(long long position) const {
        return {Byte(position), Int32(position + 1), Byte(position + 5), Byte(position + 6),
                Int32(position + 7)};
    }

    LevelEntry Entry(long long position) const { return {Int32(position), Int32(position + 4)}; }

private:
    const std::vector<uint8_t>& bytes_;
};
