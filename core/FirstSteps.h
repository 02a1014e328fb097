#pragma once

#include "world/World.h"

#include <string>

// A first game teaches itself. The title says how to start one, and the first level says where the
// player's ship is and how to steer and fire it, until the player has steered and fired once in
// this run; then both go quiet.

// The player steered a ship of theirs, or fired from one.
void NoteSteered(World& world);
void NoteFired(World& world);
bool KnowsTheControls(const World& world);

// The line under the title picture: the menu path to a game and its keys; empty once known.
std::string TitleHint(const World& world);
// The lines over the first level, one or two, each ending in a new line: empty once the controls
// are known or on any later level.
std::string PlayHint(const World& world);
