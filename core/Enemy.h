#pragma once

#include "world/World.h"

// Hit points of each enemy kind, from its row of EnemyKindTable.
void InitEnemyHitPoints(World& world);

// Makes rec an enemy of this kind in slot SpawnCount: its hit points and a loaded, hidden sprite
// of the kind's pool. A kind outside the table fails before any sprite is loaded. Position, speed
// and flags are the caller's.
void SpawnEnemy(World& world, EnemyRec& rec, int16_t kind);
