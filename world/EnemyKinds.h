#pragma once

#include "world/World.h"

#include <cstdint>
#include <iterator>

// Every fact about an enemy kind, in one row: a new kind is one more row here (and one more pool
// in GameSprites). Kinds are numbered by their rows, from 0.
struct EnemyKindInfo {
    SpritePool GameSprites::*pool; // the game window's pool of the kind; slot i uses element i
    const char* poolName;
    const char* picture;
    float width; // of the pool's elements, in twips
    float height;
    int16_t hitPoints;
    bool twinCannons; // fires two lasers, from its left and right edges, not one from its centre
};

constexpr EnemyKindInfo EnemyKindTable[] = {
    {&GameSprites::picEnemy1, "picEnemy1", ":/art/enemy1.svg", 750, 990, 1, false},
    {&GameSprites::picEnemy2, "picEnemy2", ":/art/enemy2.svg", 1050, 915, 2, false},
    {&GameSprites::picEnemy3, "picEnemy3", ":/art/enemy3.svg", 900, 990, 3, true},
    {&GameSprites::picEnemy4, "picEnemy4", ":/art/enemy4.svg", 1575, 2235, 6, false},
    {&GameSprites::picEnemy5, "picEnemy5", ":/art/enemy5.svg", 1575, 2235, 8, false},
};
static_assert(std::size(EnemyKindTable) == EnemyKindCount, "one row for each enemy kind");

constexpr bool IsEnemyKind(int kind) {
    return kind >= 0 && kind < EnemyKindCount;
}

// A kind outside the table fires as a plain one; it has no sprite to fire from anyway.
constexpr bool HasTwinCannons(int kind) {
    return IsEnemyKind(kind) && EnemyKindTable[kind].twinCannons;
}
