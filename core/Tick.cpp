#include "core/Tick.h"

#include "core/Combat.h"
#include "core/Enemy.h"
#include "core/LaserTargets.h"
#include "core/SharedBattle.h"
#include "net/GameLink.h"
#include "ports/Checked16.h"
#include "ports/GameError.h"
#include "sound/Conversation.h"
#include "sound/SoundTable.h"
#include "world/GameOdds.h"
#include "world/Randomizer.h"

#include <cmath>

namespace {

constexpr int RespawnHideExplosionTick = ExplosionTicks;
constexpr int RespawnDoneTick = 25;
constexpr int RespawnSlideTwips = 40; // a tick: from -800 above the top edge down to 200
constexpr int EnemyExplosionTicks = ExplosionTicks;
constexpr double SwayAmplitude = 900;

void CountTick(World& world) {
    IgnoreFailure([&] { world.play.TickCount = Add16(world.play.TickCount, 1); });
    if (world.sound.SoundBusyMs > 0)
        world.sound.SoundBusyMs = static_cast<int16_t>(world.sound.SoundBusyMs - TickMs);
}

// A dead ship slides down from above the top edge and is alive again after 25 ticks.
void Respawn(World& world, int k) {
    PlayerRec& player = world.Players(k);
    if (player.alive || !player.inGame)
        return;
    IgnoreFailure([&] { player.respawnTicks = Add16(player.respawnTicks, 1); });
    if (player.lives > 0)
        world.sprites.Unit(k).Top = player.respawnTicks * RespawnSlideTwips + RespawnStartTop;
    world.sprites.img_plExpl(k).look = ExplosionFrameAt(player.respawnTicks);
    if (player.respawnTicks == RespawnHideExplosionTick)
        world.sprites.img_plExpl(k).Visible = false;
    if (player.respawnTicks == RespawnDoneTick) {
        if (player.lives < 1)
            player.inGame = false;
        else
            player.alive = true;
    }
}

// A hit ship swings to the right of its base and back over 32 ticks, rests one tick, and repeats.
void Sway(World& world, int k) {
    PlayerRec& player = world.Players(k);
    if (!player.swaying)
        return;
    if (player.swayPhase >= vbPi) {
        player.swayPhase = 0;
        return;
    }
    IgnoreFailure([&] {
        const double offset = std::floor(std::sin(player.swayPhase) * SwayAmplitude);
        world.sprites.Unit(k).Left = static_cast<float>(world.play.SwayBaseX(k) + offset);
    });
    player.swayPhase = static_cast<float>(player.swayPhase + 0.1);
}

void MoveShips(World& world) {
    for (int k = 0; k <= 1; ++k) {
        Respawn(world, k);
        Sway(world, k);
    }
}

void Spawn(Game& game) {
    World& world = game.world;
    world.SpawnCount = Add16(world.SpawnCount, 1);
    const int16_t n = world.SpawnCount;
    EnemyRec& enemy = world.Enemies(n);
    const SpawnRec& spawn = world.SpawnTable(n);
    IgnoreFailure([&] { SpawnEnemy(world, enemy, spawn.kind); });
    IgnoreFailure([&] { Place(enemy.image.get(), spawn.x, game.screen.Height()); });
    enemy.speed = spawn.speed;
    // A guest that shows the host's battle hears of the enemy with its speed, and where it will
    // stand at the end of this tick; any other guest as it spawns.
    if (world.Mode.networkGame && world.Mode.isHost && !SharedBattle(world))
        IgnoreFailure([&] { TellPeer(game, CreateMessage(spawn.kind, enemy.image->Left, n)); });
    if (HostRunsBattle(world))
        IgnoreFailure([&] { TellSpawn(game, n); });
}

// Unloads the sprites of an unbroken run of finished slots from FirstLiveEnemy on.
void Retire(World& world) {
    int16_t j = world.FirstLiveEnemy;
    while (j <= world.SpawnCount && j >= 0 && j <= EnemySlots - 1 && world.Enemies(j).done) {
        EnemyRec& enemy = world.Enemies(j);
        if (j > 0) {
            IgnoreFailure([&] { enemy.image.Unload(); });
            if (enemy.exploded)
                IgnoreFailure([&] { world.sprites.img_enExpl.Unload(j); });
        }
        j = static_cast<int16_t>(j + 1);
    }
    world.FirstLiveEnemy = j;
}

void SpawnBeat(Game& game) {
    World& world = game.world;
    if (world.play.TickCount != SpawnBeatTicks)
        return;
    if (world.sound.Conversation.active)
        IgnoreFailure([&] { ConversationStep(game); });
    world.play.TickCount = 0;
    const bool spawnsHere = !world.Mode.networkGame || world.Mode.isHost;
    if (spawnsHere && world.SpawnCount < MaxSpawnsPerLevel)
        IgnoreFailure([&] { Spawn(game); });
    else if (spawnsHere && world.Mode.networkGame && world.FirstLiveEnemy > world.SpawnCount)
        IgnoreFailure([&] { TurnSkyOver(game); }); // a network game starts no level: its sky
                                                   // starts again once every enemy is gone
    IgnoreFailure([&] { Retire(world); });
}

// A roll for each enemy over a ship: a pilot's remark, or a radio conversation.
void RadioChatter(Game& game, int roll) {
    switch (roll) {
    case ChatterShootThem:
        PlaySoundId(game, ShootThem, SoundRequest::NotForced);
        break;
    case ChatterEverSeenLevel2:
        PlaySoundId(game, EverSeenLevel2, SoundRequest::NotForced);
        break;
    case ChatterLensFlare:
        PlaySoundId(game, LensFlare, SoundRequest::NotForced);
        break;
    case ChatterConversation:
        StartConversation(game.world.sound.Conversation);
        break;
    default:
        break;
    }
}

bool StrictlyAcross(double x, const Sprite& ship) {
    return x > ship.Left && x < static_cast<double>(ship.Left) + ship.Width;
}

// An enemy above ship k may fire at it, and one that touches it rams it.
void FaceShip(Game& game, int j, int k, double centreX) {
    World& world = game.world;
    const EnemyRec& enemy = world.Enemies(j);
    const Sprite& ship = world.sprites.Unit(k);
    if (enemy.alive && world.Players(k).alive && StrictlyAcross(centreX, ship)) {
        IgnoreFailure([&] { RadioChatter(game, DrawInt(game.random, ChatterSides)); });
        if (world.EnemiesFire && !GuestShowsBattle(world) &&
            DrawInt(game.random, EnemyFireSides) == EnemyFireFace)
            IgnoreFailure([&] { FireShot(game, EnemyShooter, j); });
    }
    IgnoreFailure([&] {
        const Sprite& sprite = enemy.image.get();
        if (sprite.Visible && sprite.Top + sprite.Height > ship.Top && world.Players(k).alive &&
            sprite.Top < ship.Top + ship.Height && StrictlyAcross(centreX, ship))
            PlayerHit(game, k);
    });
}

void MoveEnemy(Game& game, int j) {
    World& world = game.world;
    EnemyRec& enemy = world.Enemies(j);
    IgnoreFailure([&] { enemy.image->Top -= enemy.speed; });
    if (!enemy.alive && !enemy.done) {
        IgnoreFailure([&] { enemy.explosionTicks = Add16(enemy.explosionTicks, 1); });
        IgnoreFailure(
            [&] { world.sprites.img_enExpl(j).look = ExplosionFrameAt(enemy.explosionTicks); });
        if (enemy.explosionTicks == EnemyExplosionTicks) {
            IgnoreFailure([&] { world.sprites.img_enExpl(j).Visible = false; });
            enemy.done = true;
        }
    }
    Sprite* sprite = nullptr;
    IgnoreFailure([&] { sprite = &enemy.image.get(); });
    if (!sprite || !(sprite->Top < game.wndMain.Height()))
        return; // below the bottom edge, or no sprite at all
    if (!enemy.shown) {
        sprite->Visible = true;
        enemy.alive = true;
        enemy.shown = true;
    }
    if (sprite->Top < 0) {
        sprite->Visible = false;
        enemy.shown = false;
        enemy.done = true;
    }
    const double centreX = std::nearbyint(sprite->Left + sprite->Width / 2.0);
    for (int k = 0; k <= 1; ++k)
        FaceShip(game, j, k, centreX);
}

void EnemyPass(Game& game) {
    World& world = game.world;
    if (world.SpawnCount <= 2)
        return; // the first two enemies of a level wait at the bottom for the third
    const int16_t last = world.SpawnCount;
    for (int j = world.FirstLiveEnemy; j <= last; ++j)
        IgnoreFailure([&] { MoveEnemy(game, j); });
}

// The box of a laser, copied out so the hot loop below keeps it in registers.
struct Beam {
    bool loaded = false;
    float bottom = 0, left = 0, right = 0;
};

Beam BeamOf(const LaserRec& laser) {
    const Sprite* sprite = laser.image.Find();
    if (!sprite)
        return {};
    return {true, sprite->Top + sprite->Height, sprite->Left, sprite->Left + sprite->Width};
}

// One hit point off enemy i; true when that destroyed it, which may have ended the level.
bool HitEnemy(Game& game, int i, LaserRec& laser) {
    EnemyRec& enemy = game.world.Enemies(i);
    bool destroyed = false;
    // The guest of a shared battle shows the hit at once; the host's word decides the kill.
    if (!GuestShowsBattle(game.world))
        IgnoreFailure([&] {
            enemy.hitPoints = Add16(enemy.hitPoints, -1);
            if (enemy.hitPoints == 0) {
                destroyed = true;
                DestroyEnemy(game, i);
            }
        });
    IgnoreFailure([&] { laser.image->Visible = false; });
    laser.active = false;
    return destroyed;
}

// A player laser takes a hit point from every visible enemy it overlaps in this tick.
void HitEnemies(Game& game, int s, LaserTargets& targets) {
    LaserRec& laser = game.world.Lasers(s);
    Beam beam = BeamOf(laser);
    int column = targets.ColumnOf(beam.left);
    if (!(targets.TopmostIn(column) < beam.bottom))
        return; // every enemy over this column lies below the laser
    for (int n = 0; beam.loaded && n < targets.CountIn(column); ++n) {
        const int i = targets.SlotIn(column, n);
        const LaserTargets::Target& target = targets[i];
        if (!(target.top < beam.bottom) || !(target.left < beam.left) ||
            !(beam.right < target.right))
            continue;
        if (HitEnemy(game, i, laser)) {
            // The kill may have cleared the level: read the world again and go on after slot i.
            targets.Refresh();
            beam = BeamOf(laser);
            column = targets.ColumnOf(beam.left);
            n = -1;
            while (n + 1 < targets.CountIn(column) && targets.SlotIn(column, n + 1) <= i)
                ++n;
        }
    }
}

// An enemy laser hits every live ship it overlaps, on every tick for as long as it does.
void HitShips(Game& game, int s) {
    World& world = game.world;
    const Sprite* beam = world.Lasers(s).image.Find();
    for (int k = 0; beam && k <= 1; ++k) {
        const Sprite& ship = world.sprites.Unit(k);
        if (world.Players(k).alive && beam->Top < ship.Top + ship.Height &&
            ship.Left < beam->Left && beam->Left + beam->Width < ship.Left + ship.Width)
            IgnoreFailure([&] { PlayerHit(game, k); });
    }
}

// Lasers fly on whether or not they hit; one that leaves the screen is unloaded.
void MoveLaser(Game& game, int s) {
    World& world = game.world;
    LaserRec& laser = world.Lasers(s);
    if (laser.speed == 0)
        return;
    SpritePool& pool = laser.speed > 0 ? world.sprites.img_plLaser : world.sprites.img_enLaser;
    Sprite& sprite = pool(s);
    const bool gone = laser.speed > 0 ? sprite.Top > game.screen.Height() : sprite.Top < 0;
    if (gone) {
        laser.active = false;
        pool.Unload(s);
    } else {
        sprite.Top += laser.speed;
    }
}

} // namespace

void LaserPass(Game& game) {
    World& world = game.world;
    LaserTargets targets(world, game.screen.Width());
    for (int s = world.LasersInUse.First(); s <= world.LasersInUse.Last(); ++s) {
        LaserRec& laser = world.Lasers(s);
        if (!laser.active)
            continue;
        if (laser.speed > 0)
            HitEnemies(game, s, targets);
        else if (laser.speed < 0)
            HitShips(game, s);
        IgnoreFailure([&] { MoveLaser(game, s); });
    }
}

void GameTick(Game& game) {
    World& world = game.world;
    if (world.Mode.networkGame)
        IgnoreFailure([&] { BattleTickStarts(game); });
    CountTick(world);
    MoveShips(world);
    SpawnBeat(game);
    EnemyPass(game);
    LaserPass(game);
    if (world.Mode.networkGame)
        IgnoreFailure([&] { BattleTickEnds(game); });
}
