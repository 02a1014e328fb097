#pragma once

#include "world/EnemyKinds.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>
#include <optional>

// An enemy a test puts in place, each field set by name:
//     PlaceEnemy(world, PlacedEnemy().Slot(2).Kind(3).Left(400).Top(9000));
// What a test leaves out is a live kind-0 enemy in slot 1, in view at 0, 0, not moving, with its
// kind's hit points.
struct PlacedEnemy {
    int slot = 1;
    int16_t kind = 0;
    float left = 0;
    float top = 0;
    std::optional<int16_t> hitPoints; // the kind's own unless set
    int16_t speed = 0;

    PlacedEnemy& Slot(int value) {
        slot = value;
        return *this;
    }
    PlacedEnemy& Kind(int value) {
        kind = static_cast<int16_t>(value);
        return *this;
    }
    PlacedEnemy& Left(float value) {
        left = value;
        return *this;
    }
    PlacedEnemy& Top(float value) {
        top = value;
        return *this;
    }
    PlacedEnemy& HitPoints(int value) {
        hitPoints = static_cast<int16_t>(value);
        return *this;
    }
    PlacedEnemy& Speed(int value) {
        speed = static_cast<int16_t>(value);
        return *this;
    }
};

// Fills the enemy's record, shows its sprite in its kind's pool (loading it unless it is loaded)
// and makes SpawnCount reach its slot, so that the tick and the laser pass walk it.
inline EnemyRec& PlaceEnemy(World& world, const PlacedEnemy& placed) {
    SpritePool& pool = world.sprites.EnemyPool(placed.kind);
    if (!pool.IsLoaded(placed.slot))
        pool.Load(placed.slot);
    EnemyRec& enemy = world.Enemies(placed.slot);
    enemy = EnemyRec{};
    enemy.kind = placed.kind;
    enemy.hitPoints = placed.hitPoints.value_or(EnemyKindTable[placed.kind].hitPoints);
    enemy.alive = enemy.shown = true;
    enemy.speed = placed.speed;
    enemy.image = SpriteRef{&pool, placed.slot};
    Sprite& sprite = pool(placed.slot);
    sprite.Left = placed.left;
    sprite.Top = placed.top;
    sprite.Visible = true;
    world.SpawnCount = static_cast<int16_t>(std::max<int>(world.SpawnCount, placed.slot));
    return enemy;
}
