#include "world/World.h"

#include "ports/GameError.h"

namespace {

// Every picture of the game window, from the art compiled into the program.
constexpr const char* ShipPicture[] = {":/art/ship0.svg", ":/art/ship1.svg"};

} // namespace

GameSprites::GameSprites()
    : Unit(scene, "Unit", ShipPicture[0], 1, 900, 990),
      picEnemy1(scene, "picEnemy1", ":/art/enemy1.svg", EnemySlots - 1, 750, 990),
      picEnemy2(scene, "picEnemy2", ":/art/enemy2.svg", EnemySlots - 1, 1050, 915),
      picEnemy3(scene, "picEnemy3", ":/art/enemy3.svg", EnemySlots - 1, 900, 990),
      picEnemy4(scene, "picEnemy4", ":/art/enemy4.svg", EnemySlots - 1, 1575, 2235),
      picEnemy5(scene, "picEnemy5", ":/art/enemy5.svg", EnemySlots - 1, 1575, 2235),
      img_plLaser(scene, "img_plLaser", ":/art/laser_player.svg", LaserSlots - 1, 75, 390),
      img_enLaser(scene, "img_enLaser", ":/art/laser_enemy.svg", LaserSlots - 1, 75, 390),
      img_plExpl(scene, "img_plExpl", ":/art/explosion_player.svg", 1, 765, 780),
      img_enExpl(scene, "img_enExpl", ":/art/explosion_enemy.svg", EnemySlots - 1, 1560, 1335) {
    // Both ships are laid out near the top edge; the second one waits hidden on the right.
    Sprite& ship0 = Unit(0);
    ship0.Left = 360;
    ship0.Top = 200;
    ship0.Visible = true;
    Unit.Load(1);
    Unit.SetLook(1, ShipPicture[1]);
    Sprite& ship1 = Unit(1);
    ship1.Left = 1920;
    ship1.Top = 200;
    ship1.Height = 975;
    img_plExpl.Load(1);
}

SpritePool& GameSprites::EnemyPool(int kind) {
    switch (kind) {
    case 0:
        return picEnemy1;
    case 1:
        return picEnemy2;
    case 2:
        return picEnemy3;
    case 3:
        return picEnemy4;
    case 4:
        return picEnemy5;
    default:
        throw PlatformError("No sprite pool for enemy kind " + std::to_string(kind));
    }
}
