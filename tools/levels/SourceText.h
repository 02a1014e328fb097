#pragma once

#include "world/GameFileFormat.h"

#include <string>

// One instruction as a line of level source, in the most readable form that compiles back to
// the same eleven bytes.
std::string InstructionLine(const ScriptInstr& instr);
