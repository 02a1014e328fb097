#pragma once

#include "world/Game.h"
#include "world/GameFileFormat.h"

#include <functional>

// Reads the header of arcade.dat from the program folder into the world and checks its magic. On a
// wrong magic it shows "Corrupt game file!" and ends the program once the box is dismissed. A
// missing file is created empty, and so fails the check.
void ReadGameFile(Game& game, const std::string& fileName);

// Reads the instruction records of one level in file order, handing each over as soon as it is
// read. Every step is tried even when an earlier one failed; a failed step is skipped and the next
// read takes place wherever the file's position stands.
void ReadLevelInstructions(const Game& game, int level,
                           const std::function<void(const ScriptInstr&)>& onRecord);
