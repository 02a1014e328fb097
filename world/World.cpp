/*
 * Builds the game window's sprite pools from the ship, laser and enemy kind tables, adds the
 * explosion and laser looks, places both ships, and makes the world new again; the constructor and
 * Reset share LayOut.
 */
#include "world/World.h"

#include "ports/GameError.h"
#include "world/EnemyKinds.h"
#include "world/ShipKinds.h"

#include <stdexcept>

namespace {

const ShipKindInfo& Kestrel = ShipKindTable[0];
const ShipKindInfo& Sunhawk = ShipKindTable[1];

// For "enemy" and frame 3 this gives ":/art/explosion_enemy_3.svg".
std::string ExplosionFrame(const char* explosion, int frame) {
    return ":/art/explosion_" + std::string(explosion) + "_" + std::to_string(frame) + ".svg";
}

// Frame 0 is the pool's own picture; the others follow as its looks, in order.
void AddExplosionFrames(SpritePool& pool, const char* explosion) {
    // With ExplosionFrames at 6, five looks follow the picture, so looks 0 to 5 match
    // ExplosionFrameAt.
    for (int frame = 1; frame < ExplosionFrames; ++frame)
        pool.AddLook(ExplosionFrame(explosion, frame));
}

// The pool of the enemy kind whose row names this member.
SpritePool EnemyKindPool(Scene& scene, SpritePool GameSprites::*member) {
    // The first row whose pool member matches wins; a pool that no row names throws when
    // GameSprites is made.
    for (const EnemyKindInfo& kind : EnemyKindTable)
        if (kind.pool == member)
            return SpritePool(scene, kind.poolName, kind.picture, EnemySlots - 1, kind.width,
                              kind.height);
    throw std::logic_error("A pool of GameSprites that no enemy kind names");
}

} // namespace

// Members start in their declared order, so scene exists before any pool is built on it.
GameSprites::GameSprites()
    : Unit(scene, "Unit", Kestrel.picture, 1, Kestrel.width, Kestrel.height),
      picEnemy1(EnemyKindPool(scene, &GameSprites::picEnemy1)),
      picEnemy2(EnemyKindPool(scene, &GameSprites::picEnemy2)),
      picEnemy3(EnemyKindPool(scene, &GameSprites::picEnemy3)),
      picEnemy4(EnemyKindPool(scene, &GameSprites::picEnemy4)),
      picEnemy5(EnemyKindPool(scene, &GameSprites::picEnemy5)),
      img_plLaser(scene, "img_plLaser", PlayerLaserKind.picture, LaserSlots - 1,
                  PlayerLaserKind.width, PlayerLaserKind.height),
      img_enLaser(scene, "img_enLaser", EnemyLaserKind.picture, LaserSlots - 1,
                  EnemyLaserKind.width, EnemyLaserKind.height),
      img_plExpl(scene, "img_plExpl", ExplosionFrame("player", 0), 1, 765, 780),
      img_enExpl(scene, "img_enExpl", ExplosionFrame("enemy", 0), EnemySlots - 1, 1560, 1335) {
    LayOut();
}

void GameSprites::Reset() {
    // The pools come back as they were made, so LayOut runs again to restore their looks and the
    // ships' places.
    for (SpritePool* pool : scene.Pools())
        pool->Reset();
    scene.Reset();
    LayOut();
}

void GameSprites::LayOut() {
    AddExplosionFrames(img_plExpl, "player");
    AddExplosionFrames(img_enExpl, "enemy");
    // Look 0 stays the cyan picture; the ships' glows become looks 1 and 2, which PlayerLaserLook
    // picks as 1 + k.
    for (const ShipKindInfo& ship : ShipKindTable)
        img_plLaser.AddLook(ship.laserPicture);
    // Both ships are laid out near the top edge; the second one waits hidden on the right.
    Sprite& ship0 = Unit(0);
    ship0.Left = 360;
    ship0.Top = 200;
    ship0.Visible = true;
    Unit.Load(1);
    Unit.SetLook(1, Sunhawk.picture);
    Sprite& ship1 = Unit(1);
    ship1.Left = 1920;
    ship1.Top = 200;
    ship1.Width = Sunhawk.width;
    ship1.Height = Sunhawk.height;
    img_plExpl.Load(1);
}

void World::Reset() {
    // Assigning through the base resets every table and variable but leaves the sprites to their
    // own Reset.
    static_cast<WorldTables&>(*this) = WorldTables();
    sprites.Reset();
}

SpritePool& GameSprites::EnemyPool(int kind) {
    if (!IsEnemyKind(kind))
        throw PlatformError("No sprite pool for enemy kind " + std::to_string(kind));
    return this->*EnemyKindTable[kind].pool;
}
