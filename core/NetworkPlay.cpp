#include "core/NetworkPlay.h"

#include "core/Combat.h"
#include "core/Enemy.h"
#include "core/SharedBattle.h"
#include "core/Tick.h"
#include "net/BattleLines.h"
#include "net/GameLink.h"
#include "ports/Checked16.h"
#include "ports/GameError.h"
#include "ports/LineKeyword.h"
#include "ports/NumberText.h"

#include <cmath>

namespace {

constexpr int16_t GuestEnemySpeed = 100; // whatever speed the host drew
constexpr int16_t PeerLives = 5;

// `position`: the peer ship's Left, as the rest of its line.
void MovePeerShip(Game& game, std::string_view position) {
    SteerPeerShip(game, ToSingle(TextToNumber(position)));
}

// The host's new enemy takes the next slot of our own count. A line that names no enemy kind, or
// that would pass the last slot (the count is not reset between network games), is dropped
// before anything changes. `enemy`: "kind,left#slot", the rest of its line.
void CreateEnemy(Game& game, std::string_view enemy) {
    World& world = game.world;
    const int16_t kind = ToInt16(TextToNumber(enemy));
    const size_t comma = enemy.find(',');
    const float left =
        ToSingle(comma == std::string_view::npos ? 0 : TextToNumber(enemy, comma + 1));
    if (kind < 0 || kind >= EnemyKindCount)
        throw PlatformError("The peer named no enemy kind: " + std::to_string(kind));
    if (world.SpawnCount >= EnemySlots - 1)
        throw PlatformError("The peer's enemy would pass the last enemy slot");
    world.SpawnCount = Add16(world.SpawnCount, 1);
    EnemyRec& rec = world.Enemies(world.SpawnCount);
    SpawnEnemy(world, rec, kind);
    Place(rec.image.get(), left, game.screen.Height());
    rec.speed = GuestEnemySpeed;
}

// The game begins on the guest. A guest that speaks the battle lines says so, once.
void GameBegins(Game& game) {
    LinkState& link = game.world.link;
    game.wndMain.SetWaitingLine("");
    game.MainAutomation.SetEnabled(true);
    game.world.sprites.Unit(1).Visible = true;
    if (game.world.Mode.isHost)
        return;
    link.up = true;
    if (!link.saidHello) {
        link.saidHello = true;
        TellPeer(game, BattleHelloMessage());
    }
}

void ActOnLine(Game& game, const std::string& line) {
    if (const auto position = AfterKeyword(line, LinkWords::Friend))
        MovePeerShip(game, *position);
    if (const auto position = AfterKeyword(line, LinkWords::PlayerLaser)) {
        MovePeerShip(game, *position);
        FireShot(game, ShipOfPlayer1);
    }
    if (const auto enemy = AfterKeyword(line, LinkWords::Create))
        CreateEnemy(game, *enemy);
    if (StartsWith(line, LinkWords::Start))
        GameBegins(game);
    if (StartsWith(line, LinkWords::Died))
        KillPlayer(game, 1);
    if (const auto battle = ReadBattleLine(line))
        ActOnBattleLine(game, *battle);
}

} // namespace

void AcceptGuest(Game& game, int requestId) {
    if (game.sckNet.State() != SocketState::Closed) {
        game.sckServ.Reject(requestId, BusyMessage());
        return;
    }
    game.sckNet.Accept(requestId);
    game.world.link = {}; // a new guest: what the last one said counts no more
    game.world.link.up = true;
    game.wndMain.SetWaitingLine("");
    game.wndNetError.Hide();
    FreshNetworkBattle(game);
    PlaceNetworkShips(game);
    TellPeer(game, StartMessage());
    game.MainAutomation.SetEnabled(true);
}

namespace {

// Whatever the last game left of it, a ship of a network game starts afresh at its place: the
// host's on the left quarter, the guest's on the right, on both screens.
void StartShipAfresh(Game& game, int k) {
    World& world = game.world;
    const bool hostsShip = (k == 0) == world.Mode.isHost;
    const double width = game.screen.Width();
    PlayerRec& player = world.Players(k);
    player.lives = PeerLives;
    player.alive = true;
    player.inGame = true;
    player.swaying = false;
    player.respawnTicks = 0;
    Sprite& ship = world.sprites.Unit(k);
    Place(ship, static_cast<float>(std::floor(hostsShip ? width / 4 : width * 3 / 4)), ShipHomeTop);
    ship.Visible = true;
    world.sprites.img_plExpl(k).Visible = false;
}

} // namespace

void PlaceOwnNetworkShip(Game& game) {
    StartShipAfresh(game, 0);
}

void PlaceNetworkShips(Game& game) {
    StartShipAfresh(game, 0);
    StartShipAfresh(game, 1);
}

void SteerPeerShip(Game& game, float left) {
    World& world = game.world;
    if (!SharedBattle(world)) {
        Sprite& ship = world.sprites.Unit(1);
        Place(ship, left, ship.Top); // the peer's ship is where its line says, however far that is
        return;
    }
    world.link.peerTarget = left;
    world.link.peerTargetSet = true;
    if (world.Players(1).swaying)
        world.play.SwayBaseX(1) = ToInt32(left); // as a ship steered while it sways
}

void ReceiveFromPeer(Game& game) {
    ForEachPeerLine(game, [&](const std::string& line) { ActOnLine(game, line); });
}
