/*
 * Fires lasers for ships and enemies, settles hits on the ships and kills of enemies, and tells
 * the network peer what this side decides. Lasers of both kinds share one ring of slots in
 * world.play.LaserSlot: SpawnLaser advances it and loads the sprite, then PlaceLaser files that
 * same slot in the world's laser records. PlayerHit rolls an outcome and hands it to
 * ApplyHitOutcome, which makes the ship sway or kills it through KillPlayer. KillPlayerUntold does
 * the same death without a message to the peer. DestroyEnemy counts the kill, runs the kill
 * scripts and puts an explosion where the enemy was.
 */
#include "core/Combat.h"

#include "level/Scripts.h"
#include "net/BattleLines.h"
#include "net/GameLink.h"
#include "ports/Checked16.h"
#include "sound/SoundEffects.h"
#include "sound/SoundTable.h"
#include "world/EnemyKinds.h"
#include "world/GameOdds.h"
#include "world/Randomizer.h"

#include <iterator>

namespace {

constexpr int LastLaserSlot = LaserSlots - 1;

// Wraps to 0 at or past LastLaserSlot, so slot 0 is reused like any other: from LastLaserSlot the
// next is 0, and from 0 it is 1.
void NextLaserSlot(World& world) {
    int16_t& slot = world.play.LaserSlot;
    slot = slot >= LastLaserSlot ? 0 : Add16(slot, 1);
}

// The slot is advanced before anything else because PlaceLaser reads world.play.LaserSlot; loaded
// sprite and laser record must name the same slot.
void SpawnLaser(World& world, SpritePool& pool, int32_t left, int32_t top, int16_t speed) {
    NextLaserSlot(world);
    const int16_t slot = world.play.LaserSlot;
    pool.Load(slot);
    PlaceLaser(world, SpriteRef{&pool, slot}, left, top, speed);
}

// Each laser glows in the colour of the ship that fired it, when two play.
void ShipFiresFrom(Game& game, int who, float left) {
    World& world = game.world;
    const Sprite& ship = world.sprites.Unit(who);
    // Lasers leave from the ship's far edge, its Top plus its Height.
    const int32_t top = ToInt32(static_cast<double>(ship.Top) + ship.Height);
    const int look = PlayerLaserLook(world.Mode, who);
    // The look is set after each spawn, while world.play.LaserSlot still names the laser just
    // made.
    const auto fire = [&](int32_t laserLeft) {
        SpawnPlayerLaser(world, laserLeft, top);
        world.sprites.img_plLaser(world.play.LaserSlot).look = look;
    };
    fire(ToInt32(left + ship.Width / 2.0));
    // A triple shot adds lasers at the ship's left and right edges, using three slots in all.
    if (world.TripleShot) {
        fire(ToInt32(left));
        fire(ToInt32(static_cast<double>(left) + ship.Width));
    }
}

// What the peer hears of this side's shots: in the shared battle, with the host's tick.
std::string ShotMessage(const World& world, float left) {
    return SharedBattle(world) ? ShipShotMessage(HostTickNow(world), left)
                               : PlayerLaserMessage(left);
}

std::string EnemyShotMessage(const World& world, int enemySlot) {
    return SharedBattle(world) ? EnemyFiresMessage(world.link.tick, enemySlot)
                               : EnemyLaserMessage(enemySlot);
}

// Enemy lasers start at the sprite's Top: two at the wing edges for twin cannons, otherwise one at
// the middle.
void EnemyFires(Game& game, int enemySlot) {
    World& world = game.world;
    const EnemyRec& enemy = world.Enemies(enemySlot);
    const Sprite& sprite = enemy.image.get();
    const int32_t top = ToInt32(sprite.Top);
    if (HasTwinCannons(enemy.kind)) { // on the wing tips
        SpawnEnemyLaser(world, ToInt32(sprite.Left), top);
        SpawnEnemyLaser(world, ToInt32(static_cast<double>(sprite.Left) + sprite.Width), top);
    } else {
        SpawnEnemyLaser(world, ToInt32(sprite.Left + sprite.Width / 2.0), top);
    }
}

// A roll for each kill: now and then a pilot has something to say about it.
void PilotsRemark(Game& game, int roll) {
    static constexpr SoundId remarks[] = {GotThem, Die, SaveUs, AllDeadMeat, WifeAndChildren};
    constexpr int remarkCount = static_cast<int>(std::size(remarks));
    // Only rolls that are multiples of KillRemarkEvery speak, and only while the quotient indexes
    // the list: roll 0 plays GotThem, roll 2 × KillRemarkEvery plays SaveUs, and any other roll
    // says nothing.
    if (roll % KillRemarkEvery == 0 && roll / KillRemarkEvery < remarkCount)
        PlaySoundId(game, remarks[roll / KillRemarkEvery], SoundRequest::NotForced);
}

} // namespace

// Only player 0's shots go to the peer, and enemy shots only from the host; any other Shooter does
// nothing.
void FireShot(Game& game, Shooter who, int enemySlot) {
    const GameMode& mode = game.world.Mode;
    if (who == ShipOfPlayer0 || who == ShipOfPlayer1) {
        ShipFiresFrom(game, who, game.world.sprites.Unit(who).Left);
        PlayEffect(game, SoundEffect::PlayerShot);
        if (mode.networkGame && who == ShipOfPlayer0)
            TellPeer(game, ShotMessage(game.world, game.world.sprites.Unit(0).Left));
    } else if (who == EnemyShooter) {
        EnemyFires(game, enemySlot);
        PlayEffect(game, SoundEffect::EnemyShot);
        if (mode.networkGame && mode.isHost)
            TellPeer(game, EnemyShotMessage(game.world, enemySlot));
    }
}

// The peer's shot is drawn as ship 1's from the left it reported, with no sound and no message
// back.
void FirePeerShot(Game& game, float left) {
    ShipFiresFrom(game, ShipOfPlayer1, left);
}

void SpawnPlayerLaser(World& world, int32_t left, int32_t top) {
    SpawnLaser(world, world.sprites.img_plLaser, left, top, PlayerLaserSpeed);
}

void SpawnEnemyLaser(World& world, int32_t left, int32_t top) {
    SpawnLaser(world, world.sprites.img_enLaser, left, top, EnemyLaserSpeed);
}

// Expects world.play.LaserSlot to be the slot the sprite was loaded into; adding it to LasersInUse
// lets the tick and a level's end find it.
void PlaceLaser(World& world, const SpriteRef& sprite, int32_t left, int32_t top, int16_t speed) {
    Sprite& laser = sprite.get();
    Place(laser, left, top);
    laser.Visible = true;
    LaserRec& slot = world.Lasers(world.play.LaserSlot);
    world.LasersInUse.Include(world.play.LaserSlot);
    slot.active = true;
    slot.speed = speed;
    slot.image = sprite;
}

void PlayerHit(Game& game, int k) {
    World& world = game.world;
    if (GuestShowsBattle(world))
        return; // the host decides what hits both ships, and tells
    // In the host-run battle the host rolls for ship 1 too; in any other network game ship 1's
    // deaths arrive from the peer.
    const bool hostDecidesForPeer = HostRunsBattle(world) && k == 1;
    if (world.Mode.networkGame && k == 1 && !hostDecidesForPeer)
        return; // the remote side reports its own deaths
    // A ship already swaying always dies when hit again; otherwise the roll decides, and
    // ApplyHitOutcome ignores outcomes that are neither sway nor kill.
    const int outcome =
        world.Players(k).swaying ? KillOutcome : DrawInt(game.random, HitOutcomeSides);
    if (hostDecidesForPeer && (outcome == SwayOutcome || outcome == KillOutcome))
        TellPeer(game, ShipStruckMessage(world.link.tick, outcome));
    ApplyHitOutcome(game, k, outcome);
}

void ApplyHitOutcome(Game& game, int k, int outcome) {
    World& world = game.world;
    if (outcome == SwayOutcome) {
        world.Players(k).swaying = true;
        // The sway is measured from the ship's left at the moment of the hit.
        world.play.SwayBaseX(k) = ToInt32(world.sprites.Unit(k).Left);
        PlayEffect(game, SoundEffect::ShipHit);
    } else if (outcome == KillOutcome) {
        KillPlayer(game, k);
    }
}

void KillPlayer(Game& game, int k) {
    KillPlayerUntold(game, k);
    if (k == 0)
        TellPeer(game, DeathMessage()); // in every mode: without a link it goes nowhere
}

void KillPlayerUntold(Game& game, int k) {
    World& world = game.world;
    PlayerRec& player = world.Players(k);
    player.swaying = false;
    player.alive = false;
    player.lives = Add16(player.lives, -1);
    player.respawnTicks = 0;

    Sprite& ship = world.sprites.Unit(k);
    world.sprites.img_plExpl.SendToBack(k);
    Sprite& explosion = world.sprites.img_plExpl(k);
    Place(explosion, ship.Left, ship.Top);
    explosion.Visible = true;
    explosion.look = ExplosionFrameAt(0);
    // Lives are counted after the loss, so the last life hides the ship instead of sending it back
    // to the top.
    if (player.lives != 0)
        Place(ship, ship.Left, RespawnStartTop); // above the top edge at once, never sliding there
    else
        ship.Visible = false;
    PlayEffect(game, SoundEffect::ShipDeath);

    // Picks one of the DeathCrySides sound ids counted on from DeathCry1.
    const int cry = DrawInt(game.random, DeathCrySides);
    PlaySoundId(game, static_cast<int16_t>(DeathCry1 + cry), SoundRequest::NotForced);
}

void DestroyEnemy(Game& game, int i) {
    World& world = game.world;
    // The remark is rolled before the kill is counted or the scripts run.
    PilotsRemark(game, DrawInt(game.random, KillRemarkSides));

    world.KillCount = Add16(world.KillCount, 1);
    if (HostRunsBattle(world))
        TellPeer(game, EnemyKilledMessage(world.link.tick, i));
    RunKillScripts(game);

    // Slot 0's explosion is not loaded here.
    if (i > 0)
        world.sprites.img_enExpl.Load(i);
    EnemyRec& enemy = world.Enemies(i);
    enemy.explosionTicks = 0;
    enemy.alive = false;
    enemy.exploded = true;
    Sprite& sprite = enemy.image.get();
    sprite.Visible = false;

    Sprite& explosion = world.sprites.img_enExpl(i);
    // The explosion is shifted left and up by half the enemy's width and height.
    Place(explosion, sprite.Left - world.play.HalfEnemyWidth,
          sprite.Top - world.play.HalfEnemyHeight);
    explosion.Visible = true;
    explosion.look = ExplosionFrameAt(0);
    PlayEffect(game, SoundEffect::EnemyExplosion);
}
