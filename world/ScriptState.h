#pragma once

#include "ports/Table.h"
#include "world/GameFileFormat.h"

#include <cstdint>

// The instructions of the current level and the script variables that belong to nobody else.
struct ScriptState {
    TableFrom1<ScriptInstr> InitScripts; // start instructions, entries 1..InitScriptCount
    int16_t InitScriptCount = 0;
    TableFrom1<ScriptInstr> KillScripts; // kill instructions, entries 1..KillScriptCount
    int16_t KillScriptCount = 0;
    Table<bool, 10> ScriptFlags; // stored, read by nothing
    int16_t ScriptVar10 = 0;     // stored, read by nothing
};
