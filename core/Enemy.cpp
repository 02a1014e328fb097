#include "core/Enemy.h"

void InitEnemyHitPoints(World& world) {
    const int16_t hitPoints[EnemyKindCount] = {1, 2, 3, 6, 8};
    for (int kind = 0; kind < EnemyKindCount; ++kind)
        world.EnemyHitPoints(kind) = hitPoints[kind];
}

void SpawnEnemy(World& world, EnemyRec& rec, int16_t kind) {
    rec.kind = kind;
    rec.hitPoints = world.EnemyHitPoints(kind);
    SpritePool& pool = world.sprites.EnemyPool(kind);
    pool.Load(world.SpawnCount);
    rec.image = SpriteRef{&pool, world.SpawnCount};
}
