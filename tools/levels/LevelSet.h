#pragma once

#include "world/GameFileFormat.h"

#include <cstdint>
#include <vector>

// Everything arcade.dat holds, without its layout: the compiler decides where each part lies.
struct LevelSet {
    std::vector<std::vector<ScriptInstr>> levels; // level 1 first, records in file order
    std::vector<int32_t> forbiddenCodes;          // the radio conversations' forbidden codes
    int32_t reserved = 0;                         // the header field the game never reads
};
