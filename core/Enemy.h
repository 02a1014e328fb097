#pragma once

#include "world/World.h"

// Hit points of each enemy kind: 1, 2, 3, 6, 8.
void InitEnemyHitPoints(World& world);

// Makes rec an enemy of this kind in slot SpawnCount: its hit points and a loaded, hidden sprite
// of the kind's pool. A kind outside 0..4 fails before any sprite is loaded. Position, speed and
// flags are the caller's.
void SpawnEnemy(World& world, EnemyRec& rec, int16_t kind);
