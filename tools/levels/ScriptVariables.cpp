#include "ScriptVariables.h"

#include "world/GameFileFormat.h"

#include <array>

namespace {

struct NamedVariable {
    const char* name;
    uint8_t number;
};

constexpr std::array<NamedVariable, 16> NamedVariables = {{
    {"flag0", 0},
    {"flag1", 1},
    {"flag2", 2},
    {"flag3", 3},
    {"flag4", 4},
    {"flag5", 5},
    {"flag6", 6},
    {"flag7", 7},
    {"flag8", 8},
    {"flag9", 9},
    {"var10", ScriptVar10Number},
    {"kill-count", KillCountVariable},
    {"enemies-fire", EnemiesFireVariable},
    {"enemy-kinds", EnemyKindsVariable},
    {"triple-shot", TripleShotVariable},
    {"lives", LivesVariable},
}};

bool FitsInt16(int32_t value) {
    return value >= -32768 && value <= 32767;
}

// StartLevel resets these two right after the start instructions have run.
std::string ResetAtLevelStart(uint8_t number) {
    return "a level start resets " + VariableName(number) +
           " after its start instructions; set it in a kill instruction";
}

} // namespace

std::optional<uint8_t> VariableByName(std::string_view name) {
    for (const NamedVariable& variable : NamedVariables) {
        if (name == variable.name) {
            return variable.number;
        }
    }
    return std::nullopt;
}

std::string VariableName(uint8_t number) {
    for (const NamedVariable& variable : NamedVariables) {
        if (number == variable.number) {
            return variable.name;
        }
    }
    return {};
}

bool IsSwitchVariable(uint8_t number) {
    return number <= LastScriptFlag || number == EnemiesFireVariable ||
           number == TripleShotVariable;
}

std::string NamedValueProblem(uint8_t kind, uint8_t number, int32_t value) {
    if (VariableName(number).empty()) {
        return "variable " + std::to_string(number) + " has no name";
    }
    if (kind == StartInstruction && (number == KillCountVariable || number == TripleShotVariable)) {
        return ResetAtLevelStart(number);
    }
    if (number == EnemyKindsVariable && (value < 1 || value > 5)) {
        return "enemy-kinds takes 1 to 5, one for each kind of enemy";
    }
    if (number == LivesVariable && (value < 0 || value > 32767)) {
        return "lives takes 0 to 32767";
    }
    if ((number == ScriptVar10Number || number == KillCountVariable) && !FitsInt16(value)) {
        return VariableName(number) + " takes -32768 to 32767: the game keeps it in 16 bits";
    }
    return {};
}
