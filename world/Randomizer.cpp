/*
 * Turns fresh draws r in [0, 1) into whole numbers as floor(r × n), singly or three per
 * spawn-table entry in a fixed order.
 */
#include "world/Randomizer.h"

#include "ports/Checked16.h"
#include "world/GameOdds.h"

#include <cmath>

void BuildSpawnTable(World& world, Random& random) {
    for (SpawnRec& entry : world.SpawnTable) {
        entry.kind = ToInt16(std::floor(random.Next() * world.EnemyKinds));
        entry.x = IntFloor32(random.Next() * world.play.max_x);
        // For example, r = 0.5 gives floor(80 + 25) = 105.
        entry.speed = ToInt16(std::floor(SlowestSpawnSpeed + random.Next() * SpawnSpeedSpread));
    }
}

int DrawInt(Random& random, int n) {
    return static_cast<int>(std::floor(random.Next() * n));
}
