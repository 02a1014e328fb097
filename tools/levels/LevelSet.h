#pragma once

#include "world/GameFileFormat.h"

#include <cstdint>
#include <vector>

// One level of the table: instructions of its own, or an earlier level's played again. A level
// played again costs its table entry alone: the entry points at the earlier level's records.
struct LevelBlock {
    std::vector<ScriptInstr> records; // in file order; empty for a level played again
    int32_t playsAgain = 0;           // the earlier level, with records of its own, or 0
};

// Everything arcade.dat holds, without its layout: the compiler decides where each part lies.
struct LevelSet {
    std::vector<LevelBlock> levels;      // level 1 first
    std::vector<int32_t> forbiddenCodes; // the radio conversations' forbidden codes
    int32_t reserved = 0;                // the header field the game never reads

    // The records the game reads for a level, counted from 1, through any level it plays again.
    const std::vector<ScriptInstr>& RecordsOf(size_t level) const {
        const LevelBlock& block = levels.at(level - 1);
        return block.playsAgain == 0 ? block.records
                                     : levels.at(static_cast<size_t>(block.playsAgain) - 1).records;
    }
};
