#pragma once

#include "ports/Ports.h"
#include "world/World.h"

// Draws all 501 entries of the spawn table, entry 0 first: for each, kind, then x, then speed.
// Kinds lie in 0 .. EnemyKinds - 1, x in 0 .. max_x - 1, speeds in 80..129.
void BuildSpawnTable(World& world, Random& random);

// Int(r x n) for a fresh r: a whole number from 0 to n - 1.
int DrawInt(Random& random, int n);
