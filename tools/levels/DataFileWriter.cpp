#include "DataFileWriter.h"

#include "LittleEndian.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Positions in the file count from 1: the next byte written lands at size + 1.
int32_t NextPosition(const std::vector<uint8_t>& bytes) {
    return static_cast<int32_t>(bytes.size() + 1);
}

void PutRecord(std::vector<uint8_t>& bytes, const ScriptInstr& instr) {
    bytes.push_back(instr.kind);
    PutInt32(bytes, instr.trigger);
    bytes.push_back(instr.action);
    bytes.push_back(instr.variable);
    PutInt32(bytes, instr.value);
}

long long FileSize(const LevelSet& levels) {
    long long size = GameFileHeaderSize + 4LL * levels.forbiddenCodes.size();
    for (const LevelBlock& level : levels.levels) {
        size += LevelEntrySize + static_cast<long long>(ScriptInstrSize) * level.records.size();
    }
    return size;
}

void PutHeader(std::vector<uint8_t>& bytes, const LevelSet& levels, int32_t levelTable) {
    const std::string magic = GameFileMagic;
    bytes.insert(bytes.end(), magic.begin(), magic.end());
    PutInt32(bytes, levelTable);
    PutInt32(bytes, levels.reserved);
    PutInt32(bytes, GameFileHeaderSize + 1);
    PutInt32(bytes, static_cast<int32_t>(levels.forbiddenCodes.size()));
}

} // namespace

std::vector<uint8_t> WriteDataFile(const LevelSet& levels) {
    const long long size = FileSize(levels);
    if (size > std::numeric_limits<int32_t>::max()) {
        throw std::length_error("arcade.dat would be " + std::to_string(size) +
                                " bytes, beyond what its 32-bit positions reach");
    }
    const auto levelTable = static_cast<int32_t>(
        size - LevelEntrySize * static_cast<long long>(levels.levels.size()) + 1);

    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(size));
    PutHeader(bytes, levels, levelTable);
    for (int32_t code : levels.forbiddenCodes) {
        PutInt32(bytes, code);
    }
    std::vector<LevelEntry> entries;
    for (const LevelBlock& level : levels.levels) {
        if (level.playsAgain != 0) {
            entries.push_back(entries.at(static_cast<size_t>(level.playsAgain) - 1));
            continue;
        }
        entries.push_back({NextPosition(bytes), static_cast<int32_t>(level.records.size())});
        for (const ScriptInstr& instr : level.records) {
            PutRecord(bytes, instr);
        }
    }
    for (const LevelEntry& entry : entries) {
        PutInt32(bytes, entry.instrOffset);
        PutInt32(bytes, entry.instrCount);
    }
    return bytes;
}
