#pragma once

#include "world/Game.h"
#include "world/GameFileFormat.h"

#include <optional>

// The level's instructions: start instructions run once at the level start, kill instructions
// when the level's kill count reaches their trigger.

// Empties both tables and files the current level's instructions from the data file. Failures are
// ignored statement by statement; what was filed before a failure stays.
void LoadLevelScripts(Game& game);

// Files one instruction in the table of its kind; other kinds are dropped.
void AddScript(World& world, const ScriptInstr& instr);

// Action 0 sets a variable, 3 advances the level and opens the interlude, anything else shows the
// "Unknown instruction #" box.
void RunScript(Game& game, const ScriptInstr& instr);

// Assigns a script variable; a value that does not fit 16 bits fails before anything is stored.
void SetScriptVar(Game& game, int16_t number, int32_t value);

// After a kill: runs every kill instruction whose trigger equals the kill count as it stands when
// that instruction is tested, so an instruction that sets the count changes which later ones run.
void RunKillScripts(Game& game);

// The kill count at which an instruction of this level next ends it: the lowest trigger of a kill
// instruction that advances the level, above the count as it stands and within the 16 bits the
// count can reach. None when no later kill ends the level.
std::optional<int16_t> NextAdvanceKill(const ScriptState& scripts, int16_t killCount);
