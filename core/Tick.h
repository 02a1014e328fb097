#pragma once

#include "core/Game.h"

// One step of the world, every 50 ms while MainAutomation runs: counters, ships (respawn slide and
// sway), the spawn beat every 11th tick, the enemy pass and the laser pass. A failing statement is
// skipped and the tick goes on; a failure inside a called routine abandons that routine.
void GameTick(Game& game);

constexpr int SpawnBeatTicks = 11;
constexpr int16_t MaxSpawnsPerLevel = 500;
