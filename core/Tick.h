#pragma once

#include "world/Game.h"

// One step of the world, every 50 ms while MainAutomation runs: counters, ships (respawn slide and
// sway), the spawn beat every 11th tick, the enemy pass and the laser pass. A failing statement is
// skipped and the tick goes on; a failure inside a called routine abandons that routine.
void GameTick(Game& game);

// The tick's last phase: every active laser hits what it overlaps, then moves. Exposed so that
// its filed enemy lookup can be checked against the plain walk over every enemy.
void LaserPass(Game& game);

constexpr int TickMs = 50;
constexpr int SpawnBeatTicks = 11;
constexpr int16_t MaxSpawnsPerLevel = 500;
