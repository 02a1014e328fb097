#pragma once

#include "LevelSet.h"

#include <cstdint>
#include <vector>

// Lays the levels out as arcade.dat, always the same way: the header, the forbidden codes, the
// instruction records level by level, and the level table last. With the table at the very end,
// the entry after the last level lies past the end of the file and reads as zeros, so a game
// that advances beyond the last level plays a level without instructions instead of garbage. A
// level played again gets the entry of the level it plays, which must come before it; its own
// records, if any, are not written.
// Throws std::length_error when the file would not fit the header's 32-bit positions.
std::vector<uint8_t> WriteDataFile(const LevelSet& levels);
