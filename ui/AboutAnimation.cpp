#include "ui/AboutAnimation.h"

#include "world/EnemyKinds.h"
#include "world/ShipKinds.h"

namespace {

constexpr float LaserStep = 200;
constexpr float EnemySlide = 140;

// The film's enemies look as the game's enemies of that kind.
SpritePool EnemyOfKind(Scene& scene, const char* name, int kind) {
    const EnemyKindInfo& info = EnemyKindTable[kind];
    return SpritePool(scene, name, info.picture, 0, info.width, info.height);
}

void LayOut(SpritePool& pool, float left, float top) {
    Sprite& sprite = pool(0);
    sprite.Left = left;
    sprite.Top = top;
    sprite.Visible = true;
}

// The laser flies down until it passes the first enemy's top; both vanish and the laser goes
// back under the ship, hidden.
void ShootFirstEnemy(AboutScene& about) {
    Sprite& laser = about.aLaser(0);
    Sprite& enemy = about.aEnemy(0);
    const Sprite& player = about.aPlayer(0);
    laser.Top += LaserStep;
    if (laser.Top > enemy.Top) {
        enemy.Visible = false;
        laser.Visible = false;
        laser.Top = player.Top + player.Height;
    }
}

// The second enemy slides left until it is under the ship, then the laser flies at it.
void ShootSecondEnemy(AboutScene& about, Timer& aboutTmr) {
    Sprite& laser = about.aLaser(0);
    Sprite& enemy = about.aEnemy2(0);
    if (enemy.Left > about.aPlayer(0).Left) {
        enemy.Left -= EnemySlide;
        return;
    }
    laser.Visible = true;
    laser.Top += LaserStep;
    if (laser.Top > enemy.Top) {
        enemy.Visible = false;
        laser.Visible = false;
        aboutTmr.SetEnabled(false);
    }
}

} // namespace

AboutScene::AboutScene()
    : aPlayer(scene, "aPlayer", ShipKindTable[0].picture, 0, ShipKindTable[0].width,
              ShipKindTable[0].height),
      aLaser(scene, "aLaser", PlayerLaserKind.picture, 0, PlayerLaserKind.width,
             PlayerLaserKind.height),
      aEnemy(EnemyOfKind(scene, "aEnemy", 1)), aEnemy2(EnemyOfKind(scene, "aEnemy2", 0)) {
    LayOut(aPlayer, 120, 120);
    LayOut(aLaser, 530, 1110); // touching the ship's lower edge
    LayOut(aEnemy, 120, 3360);
    LayOut(aEnemy2, 4560, 3120);
}

void AboutStep(AboutScene& about, Timer& aboutTmr) {
    if (about.aEnemy(0).Visible)
        ShootFirstEnemy(about);
    if (about.aEnemy2(0).Visible)
        ShootSecondEnemy(about, aboutTmr);
}

std::string BuildText(int16_t buildNumber) {
    return "build #" + std::to_string(buildNumber);
}

const char* const ProgrammingAndMusicCredits =
    "Programming\r--\rMira Okafor\r\r\rGame Music\r--\rTomas Lindqvist\rAna Petrescu\r"
    "Jun Watanabe\rLena Hartmann";
const char* const GraphicsCredits = "Graphics\r--\rSofia Marquez";
