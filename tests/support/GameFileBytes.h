#pragma once

#include "world/GameFileFormat.h"

#include <cstdint>
#include <string>
#include <vector>

// Raw bytes of arcade.dat, put together by hand in the tests so that a fault shared by the level
// tool and the game's reader cannot hide.

inline std::string Int32LE(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
            static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24 & 0xFF)};
}

inline std::string HeaderBytes(int32_t levelTableOffset, int32_t forbiddenOffset,
                               int32_t forbiddenCount, const std::string& magic = "KQGAME ") {
    return magic + Int32LE(levelTableOffset) + Int32LE(0) + Int32LE(forbiddenOffset) +
           Int32LE(forbiddenCount);
}

inline std::string RecordBytes(const ScriptInstr& r) {
    return std::string(1, static_cast<char>(r.kind)) + Int32LE(r.trigger) +
           std::string(1, static_cast<char>(r.action)) +
           std::string(1, static_cast<char>(r.variable)) + Int32LE(r.value);
}

inline ScriptInstr StartSet(uint8_t variable, int32_t value) {
    return {StartInstruction, 0, SetVariableAction, variable, value};
}
inline ScriptInstr KillSet(int32_t trigger, uint8_t variable, int32_t value) {
    return {KillInstruction, trigger, SetVariableAction, variable, value};
}
inline ScriptInstr KillAdvance(int32_t trigger) {
    return {KillInstruction, trigger, AdvanceLevelAction, 0, 0};
}

// A whole file: header, each level's records, the level table, then the forbidden codes.
inline std::string GameFileBytes(const std::vector<std::vector<ScriptInstr>>& levels,
                                 const std::vector<int32_t>& forbidden = {12345}) {
    std::string records;
    std::vector<int32_t> offsets;
    for (const auto& level : levels) {
        offsets.push_back(GameFileHeaderSize + 1 + static_cast<int32_t>(records.size()));
        for (const ScriptInstr& r : level)
            records += RecordBytes(r);
    }
    const auto tableOffset = GameFileHeaderSize + 1 + static_cast<int32_t>(records.size());
    std::string table;
    for (size_t l = 0; l < levels.size(); ++l)
        table += Int32LE(offsets[l]) + Int32LE(static_cast<int32_t>(levels[l].size()));
    std::string codes;
    for (int32_t code : forbidden)
        codes += Int32LE(code);
    const auto forbiddenOffset = tableOffset + static_cast<int32_t>(table.size());
    return HeaderBytes(tableOffset, forbiddenOffset, static_cast<int32_t>(forbidden.size())) +
           records + table + codes;
}
