#include "core/SharedBattle.h"

#include "core/Combat.h"
#include "core/NetworkPlay.h"
#include "level/LevelFlow.h"
#include "net/GameLink.h"
#include "ports/Checked16.h"
#include "ports/GameError.h"
#include "world/EnemyKinds.h"
#include "world/GameOdds.h"
#include "world/Randomizer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr float GlideSnap = 15;       // a pixel: the peer's ship is there
constexpr int LongestRoundTrip = 400; // ticks; a pong older than 20 s answers no ping of ours
constexpr int LastExplosionTick = ExplosionTicks - 1;

bool Moving(const World& world) {
    return world.SpawnCount > 2; // the first two enemies of a sky wait for the third
}

// The slots of the sky start again from the first.
void ClearSky(World& world) {
    for (int i = 1; i < EnemySlots; ++i) {
        EnemyRec& enemy = world.Enemies(i);
        if (world.sprites.img_enExpl.IsLoaded(i))
            world.sprites.img_enExpl.Unload(i);
        if (enemy.image.Find())
            enemy.image.Unload();
        enemy = EnemyRec{};
    }
    world.FirstLiveEnemy = 1;
    world.SpawnCount = 0;
    world.link.toldSpawnCount = 0;
}

// Lasers loaded since slot `before` fly on as far as they would have flown by now.
void FlyNewLasersOn(World& world, int16_t before, double extraTop, int laserTicks) {
    for (int s = before; s != world.play.LaserSlot;) {
        s = s >= LaserSlots - 1 ? 0 : s + 1;
        LaserRec& laser = world.Lasers(s);
        if (Sprite* sprite = laser.image.Find())
            Place(*sprite, sprite->Left,
                  static_cast<float>(sprite->Top + extraTop +
                                     static_cast<double>(laser.speed) * laserTicks));
    }
}

EnemyRec& LiveEnemyOf(World& world, int slot) {
    EnemyRec& enemy = world.Enemies(slot);
    if (slot > world.SpawnCount || !enemy.image.Find() || enemy.exploded)
        throw PlatformError("The peer named an enemy this side does not have: " +
                            std::to_string(slot));
    return enemy;
}

// The host's word on one enemy: a new one, or where one we have stands now.
void PlaceHostsEnemy(Game& game, const BattleLine& line) {
    World& world = game.world;
    const int late = TicksLate(world, TickOf(line.numbers[0]));
    const int slot = EnemySlotOf(line.numbers[1]);
    const int16_t kind = ToInt16(line.numbers[2]);
    if (!IsEnemyKind(kind))
        throw PlatformError("The peer named no enemy kind: " + std::to_string(kind));
    const float left = ToSingle(line.numbers[3]);
    const float top = ToSingle(line.numbers[4]);
    const int16_t speed = ToInt16(line.numbers[5]);
    const int16_t hitPoints = ToInt16(line.numbers[6]);
    if (hitPoints < 1 || slot < world.FirstLiveEnemy)
        throw PlatformError("The peer's enemy is gone on this side");
    EnemyRec& enemy = world.Enemies(slot);
    SpritePool& pool = world.sprites.EnemyPool(kind);
    const bool known = slot <= world.SpawnCount && enemy.image.pool == &pool && enemy.image.Find();
    if (known && (enemy.exploded || enemy.done))
        return; // gone here a moment sooner than there
    if (!known) {
        if (enemy.image.Find())
            enemy.image.Unload();
        if (world.sprites.img_enExpl.IsLoaded(slot))
            world.sprites.img_enExpl.Unload(slot);
        enemy = EnemyRec{};
        enemy.kind = kind;
        pool.Load(slot);
        enemy.image = SpriteRef{&pool, slot};
        world.SpawnCount = std::max<int16_t>(world.SpawnCount, static_cast<int16_t>(slot));
    }
    enemy.speed = speed;
    enemy.hitPoints = hitPoints;
    // Where the host says, however far that is from here; its top as far on as the line is late.
    Sprite& sprite = enemy.image.get();
    Place(sprite, left, sprite.Top);
    sprite.Top = Moving(world) ? ToSingle(static_cast<double>(top) - double(speed) * late) : top;
}

void EnemyKilled(Game& game, const BattleLine& line) {
    World& world = game.world;
    const int late = TicksLate(world, TickOf(line.numbers[0]));
    const int slot = EnemySlotOf(line.numbers[1]);
    EnemyRec& enemy = LiveEnemyOf(world, slot);
    enemy.shown = true; // an enemy killed before it came into view here stays killed
    DestroyEnemy(game, slot);
    enemy.explosionTicks = static_cast<int16_t>(std::min(late, LastExplosionTick));
    world.sprites.img_enExpl(slot).look = ExplosionFrameAt(enemy.explosionTicks);
}

void EnemyFires(Game& game, const BattleLine& line) {
    World& world = game.world;
    const int late = TicksLate(world, TickOf(line.numbers[0]));
    const int slot = EnemySlotOf(line.numbers[1]);
    const EnemyRec& enemy = LiveEnemyOf(world, slot);
    const int16_t before = world.play.LaserSlot;
    FireShot(game, EnemyShooter, slot);
    // Fired where the enemy was `late` ticks ago, and flown on in the tick it was fired and since.
    const double enemyRose = Moving(world) ? double(enemy.speed) * late : 0;
    FlyNewLasersOn(world, before, enemyRose, late + 1);
}

void PeerShot(Game& game, const BattleLine& line) {
    World& world = game.world;
    const int late = TicksLate(world, TickOf(line.numbers[0]));
    const float left = ToSingle(line.numbers[1]);
    SteerPeerShip(game, left);
    const int16_t before = world.play.LaserSlot;
    FirePeerShot(game, left);
    FlyNewLasersOn(world, before, 0, late);
}

void OwnShipStruck(Game& game, const BattleLine& line) {
    World& world = game.world;
    const int32_t outcome = ToInt32(line.numbers[1]);
    if (outcome != SwayOutcome && outcome != KillOutcome)
        throw PlatformError("The peer named no outcome of a hit");
    const PlayerRec& own = world.Players(0);
    // A death the host saw counts here even while the ship still slides back in from the last
    // one, which news held up showed later here: both sides count the same lives.
    if (outcome == KillOutcome && own.inGame && own.lives > 0)
        KillPlayerUntold(game, 0);
    else if (outcome == SwayOutcome && own.alive)
        ApplyHitOutcome(game, 0, SwayOutcome);
}

// The host's tick, as its answer to our ping tells it: half the way there and back later.
void HostAnswered(World& world, const BattleLine& line) {
    LinkState& link = world.link;
    const int32_t asked = TickOf(line.numbers[0]);
    const int32_t hostTick = TickOf(line.numbers[1]);
    const long long roundTrip = static_cast<long long>(link.tick) - asked;
    if (roundTrip < 0 || roundTrip > LongestRoundTrip)
        throw PlatformError("The peer answered no ping of ours");
    // The quickest of the last answers tell the time best: an answer held up by a stall does not
    // count, and a link grown slower counts once its quick answers are a few seconds old.
    link.roundTrips[static_cast<size_t>(link.pongs % int32_t(link.roundTrips.size()))] =
        static_cast<int32_t>(roundTrip);
    link.pongs = link.pongs < INT32_MAX ? link.pongs + 1 : 0;
    long long best = roundTrip;
    for (const int32_t earlier : link.roundTrips)
        if (earlier >= 0)
            best = std::min<long long>(best, earlier);
    if (roundTrip > best + 1)
        return;
    const long long ahead = hostTick + (roundTrip + 1) / 2 - static_cast<long long>(link.tick);
    link.hostAhead = static_cast<int32_t>(std::clamp<long long>(ahead, -INT32_MAX, INT32_MAX));
}

void Hello(Game& game) {
    LinkState& link = game.world.link;
    if (game.world.Mode.isHost) {
        if (!link.peerSpeaksBattle && link.up)
            TellPeer(game, BattleHelloMessage()); // our answer
        link.peerSpeaksBattle = link.up;
    } else if (link.saidHello && !link.peerSpeaksBattle) {
        link.peerSpeaksBattle = true;
        TellPeer(game, PingMessage(link.tick)); // the host's tick, as soon as may be
    }
}

void GlidePeerShip(World& world) {
    const LinkState& link = world.link;
    if (!link.peerTargetSet || world.Players(1).swaying)
        return;
    Sprite& ship = world.sprites.Unit(1);
    const float gap = link.peerTarget - ship.Left;
    ship.Left = std::fabs(gap) <= GlideSnap ? link.peerTarget : ship.Left + gap / 2;
}

void TellEnemy(Game& game, int slot) {
    const World& world = game.world;
    const EnemyRec& enemy = world.Enemies(slot);
    const Sprite* sprite = enemy.image.Find();
    if (!sprite || enemy.exploded || enemy.done)
        return;
    TellPeer(game, EnemyStateMessage(world.link.tick, slot, enemy.kind, sprite->Left, sprite->Top,
                                     enemy.speed, enemy.hitPoints));
}

} // namespace

void TellSpawn(Game& game, int slot) {
    World& world = game.world;
    const EnemyRec& enemy = world.Enemies(slot);
    const Sprite& sprite = enemy.image.get();
    const double top = Moving(world) ? double(sprite.Top) - enemy.speed : sprite.Top;
    TellPeer(game, EnemyStateMessage(world.link.tick, slot, enemy.kind, sprite.Left, ToSingle(top),
                                     enemy.speed, enemy.hitPoints));
    world.link.toldSpawnCount =
        std::max<int16_t>(world.link.toldSpawnCount, static_cast<int16_t>(slot));
}

void ActOnBattleLine(Game& game, const BattleLine& line) {
    World& world = game.world;
    const bool guestHears = GuestShowsBattle(world);
    switch (line.word) {
    case BattleWord::Hello:
        if (line.numbers[0] >= BattleVersion)
            Hello(game);
        break;
    case BattleWord::Enemy:
        if (guestHears)
            PlaceHostsEnemy(game, line);
        break;
    case BattleWord::Killed:
        if (guestHears)
            EnemyKilled(game, line);
        break;
    case BattleWord::Fires:
        if (guestHears)
            EnemyFires(game, line);
        break;
    case BattleWord::Shot:
        if (SharedBattle(world))
            PeerShot(game, line);
        break;
    case BattleWord::Struck:
        if (guestHears)
            OwnShipStruck(game, line);
        break;
    case BattleWord::Ping:
        if (HostRunsBattle(world))
            TellPeer(game, PongMessage(TickOf(line.numbers[0]), world.link.tick));
        break;
    case BattleWord::Pong:
        if (guestHears)
            HostAnswered(world, line);
        break;
    case BattleWord::SkyTurns:
        if (guestHears)
            ClearSky(world);
        break;
    case BattleWord::Leaving:
        if (SharedBattle(world))
            EndLink(game, PeerLeftReason());
        break;
    case BattleWord::Busy:
        if (!world.Mode.isHost && !world.link.up)
            EndLink(game, HostBusyReason());
        break;
    }
}

void BattleTickStarts(Game& game) {
    World& world = game.world;
    LinkState& link = world.link;
    if (!link.up)
        return;
    link.tick = link.tick < INT32_MAX ? link.tick + 1 : link.tick;
    if (!SharedBattle(world))
        return;
    GlidePeerShip(world);
    if (!world.Mode.isHost && link.tick % PingEveryTicks == 0)
        TellPeer(game, PingMessage(link.tick));
    if (++link.silentTicks > SilentTicksAllowed)
        EndLink(game, PeerSilentReason());
}

void BattleTickEnds(Game& game) {
    World& world = game.world;
    LinkState& link = world.link;
    if (!HostRunsBattle(world))
        return;
    for (int slot = link.toldSpawnCount + 1; slot <= world.SpawnCount; ++slot)
        TellEnemy(game, slot);
    link.toldSpawnCount = world.SpawnCount;
    for (int slot = std::max<int>(world.FirstLiveEnemy, 1); slot <= world.SpawnCount; ++slot)
        if ((slot + link.tick) % EnemyStateEveryTicks == 0)
            TellEnemy(game, slot);
}

void TurnSkyOver(Game& game) {
    World& world = game.world;
    ClearSky(world);
    BuildSpawnTable(world, game.random);
    if (HostRunsBattle(world))
        TellPeer(game, SkyTurnsMessage(world.link.tick));
}

void FreshNetworkBattle(Game& game) {
    World& world = game.world;
    ClearLevel(world);
    ClearSky(world);
    world.KillCount = 0;
    world.TripleShot = false;
    world.play.TickCount = 0;
}

void LeaveNetworkGame(Game& game) {
    World& world = game.world;
    if (!world.Mode.networkGame)
        return;
    if (SharedBattle(world) && world.link.up)
        TellPeer(game, LeavingMessage());
    if (SharedBattle(world) || !world.link.up)
        CloseLink(game);
}
