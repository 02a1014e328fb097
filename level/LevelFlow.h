#pragma once

#include "world/Game.h"

// Starts level Level: clears the last level's sprites, loads and runs the start instructions,
// draws the spawn table and resets the level's counters. Start instructions that set the kill
// count or triple shot are undone at once; everything else carries over from the level before.
void StartLevel(Game& game);

// Unloads every enemy, explosion and laser sprite of the level and resets the slots' shown, done,
// exploded and active flags. The ships and their explosions are not touched.
void ClearLevel(World& world);
