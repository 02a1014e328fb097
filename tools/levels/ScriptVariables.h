#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The names a level source gives the script variables, and the sense checks of the named form.
// The raw form "variable N" names any number and takes any value, exactly as stored.

std::optional<uint8_t> VariableByName(std::string_view name);

// The name of a variable the game reads or stores; empty for 11 and 17 to 255, which do nothing.
std::string VariableName(uint8_t number);

// Flags, enemies-fire and triple-shot are switches: any value but 0 turns them on.
bool IsSwitchVariable(uint8_t number);

// Why the named form of a set-variable instruction makes no sense in the game, or empty when it
// does. The compiler refuses what this rejects; the dumper then prints the raw form instead.
std::string NamedValueProblem(uint8_t kind, uint8_t number, int32_t value);
