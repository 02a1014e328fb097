#include "core/Enemy.h"

#include "world/EnemyKinds.h"

void InitEnemyHitPoints(World& world) {
    for (int kind = 0; kind < EnemyKindCount; ++kind)
        world.EnemyHitPoints(kind) = EnemyKindTable[kind].hitPoints;
}

void SpawnEnemy(World& world, EnemyRec& rec, int16_t kind) {
    rec.kind = kind;
    rec.hitPoints = world.EnemyHitPoints(kind);
    SpritePool& pool = world.sprites.EnemyPool(kind);
    pool.Load(world.SpawnCount);
    rec.image = SpriteRef{&pool, world.SpawnCount};
}
