#pragma once

#include <cstdint>
#include <string>

// The records of arcade.dat: little-endian, no gaps, positions counted from 1.

constexpr const char* GameFileMagic = "KQGAME ";
constexpr int GameFileHeaderSize = 23;
constexpr int LevelEntrySize = 8;
constexpr int ScriptInstrSize = 11;

// The header at position 1; the game keeps the last one read for the rest of the run.
struct GameFileHeader {
    std::string magic;            // 7 characters
    int32_t levelTableOffset = 0; // position of the entry of level 1
    int32_t reserved = 0;         // never interpreted
    int32_t forbiddenOffset = 0;  // position of the forbidden-code list
    int32_t forbiddenCount = 0;   // number of codes in that list
};

// One entry of the level table; level L's entry is at levelTableOffset + (L - 1) x 8.
struct LevelEntry {
    int32_t instrOffset = 0;
    int32_t instrCount = 0;
};

// The game counts in 16 bits: its level number, the instructions of a level and the forbidden
// radio codes stop at 32767.
constexpr int32_t MaxLevelNumber = 32767;
constexpr int32_t MaxLevelInstructions = 32767;
constexpr int32_t MaxForbiddenCodes = 32767;

// Instruction kinds and actions.
enum : uint8_t { StartInstruction = 11, KillInstruction = 12 };
enum : uint8_t { SetVariableAction = 0, AdvanceLevelAction = 3 };

// Numbers of the script variables a set-variable instruction names; the others change nothing.
enum ScriptVariable : uint8_t {
    LastScriptFlag = 9, // 0..9: flags, stored and read by nothing
    ScriptVar10Number = 10,
    KillCountVariable = 12,
    EnemiesFireVariable = 13,
    EnemyKindsVariable = 14,
    TripleShotVariable = 15,
    LivesVariable = 16, // both players
};

// One level script instruction, as stored (11 bytes) and as filed in the script tables.
struct ScriptInstr {
    uint8_t kind = 0;    // 11 start, 12 kill, anything else skipped
    int32_t trigger = 0; // kill count at which a kill instruction runs
    uint8_t action = 0;  // 0 set a variable, 3 advance the level, else "Unknown instruction #"
    uint8_t variable = 0;
    int32_t value = 0;
};
