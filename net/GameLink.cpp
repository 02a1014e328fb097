#include "net/GameLink.h"

#include "core/Combat.h"
#include "core/Enemy.h"
#include "core/Tick.h"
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
    Sprite& ship = game.world.sprites.Unit(1);
    ship.Left = ToSingle(TextToNumber(position));
    ++ship.placements; // the peer's ship is where its line says, however far that is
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
    rec.image->Left = left;
    rec.speed = GuestEnemySpeed;
    rec.image->Top = game.screen.Height();
}

void ActOnLine(Game& game, const std::string& line) {
    if (const auto position = AfterKeyword(line, "FRIEND "))
        MovePeerShip(game, *position);
    if (const auto position = AfterKeyword(line, "PL_LSR ")) {
        MovePeerShip(game, *position);
        FireShot(game, ShipOfPlayer1);
    }
    if (const auto enemy = AfterKeyword(line, "CREATE "))
        CreateEnemy(game, *enemy);
    if (StartsWith(line, "START")) {
        game.wndMain.SetWaitingLine("");
        game.MainAutomation.SetEnabled(true);
        game.world.sprites.Unit(1).Visible = true;
    }
    if (StartsWith(line, "DIED"))
        KillPlayer(game, 1);
}

} // namespace

std::string PositionMessage(float left) {
    return "FRIEND " + NumberToText(left) + LineEnd;
}

std::string PlayerLaserMessage(float left) {
    return "PL_LSR " + NumberToText(left) + LineEnd;
}

std::string CreateMessage(int16_t kind, float left, int16_t slot) {
    return "CREATE " + NumberToText(kind) + "," + NumberToText(left) + "#" + NumberToText(slot) +
           LineEnd;
}

std::string StartMessage() {
    return std::string("START") + LineEnd;
}

std::string DeathMessage() {
    return std::string("DIED") + LineEnd;
}

std::string EnemyLaserMessage(int slot) {
    return "EN_LSR " + NumberToText(slot) + LineEnd;
}

std::string HostWaitingLine(int port) {
    return "Waiting for a player to join on port " + std::to_string(port) + " \u2014 Esc to leave";
}

std::string GuestConnectingLine(const std::string& address) {
    return "Connecting to " + address + "\u2026";
}

void TellPeer(Game& game, const std::string& message) {
    IgnoreFailure([&] { game.sckNet.SendData(message); });
}

void CloseLink(Game& game) {
    game.sckNet.Close();
    game.sckServ.Close();
    game.world.link = {};
}

void AcceptGuest(Game& game, int requestId) {
    if (game.sckNet.State() != SocketState::Closed) {
        game.sckServ.Reject(requestId);
        return;
    }
    game.sckNet.Accept(requestId);
    game.wndMain.SetWaitingLine("");
    PlaceNetworkShips(game);
    TellPeer(game, StartMessage());
    game.MainAutomation.SetEnabled(true);
}

void PlaceOwnNetworkShip(Game& game) {
    World& world = game.world;
    const double width = game.screen.Width();
    const double share = world.Mode.isHost ? 0.25 : 0.75;
    world.Players(0).lives = PeerLives;
    world.sprites.Unit(0).Left = static_cast<float>(std::floor(width * share));
    ++world.sprites.Unit(0).placements;
}

void PlaceNetworkShips(Game& game) {
    World& world = game.world;
    PlaceOwnNetworkShip(game);
    world.Players(1).lives = PeerLives;
    const double width = game.screen.Width();
    const double share = world.Mode.isHost ? 0.75 : 0.25;
    world.sprites.Unit(1).Left = static_cast<float>(std::floor(width * share));
    ++world.sprites.Unit(1).placements;
    world.sprites.Unit(1).Visible = true;
    world.Players(1).inGame = true;
    world.Players(1).alive = true;
}

void ReceiveFromPeer(Game& game) {
    HeldBackText& held = game.world.link.heldBack;
    std::string& text = held.text;
    text += game.sckNet.GetData();
    if (!held.SkipDroppedLine(LineEnd))
        return;
    size_t from = 0;
    for (size_t end; (end = text.find(LineEnd, from)) != std::string::npos; from = end + 1) {
        const std::string line = text.substr(from, end + 1 - from);
        IgnoreFailure([&] { ActOnLine(game, line); });
    }
    text.erase(0, from);
    held.Limit(MaxHeldBackText); // no message is that long
}

void LinkFailed(Game& game) {
    game.sckNet.Close();
    game.wndMain.SetWaitingLine("");
    game.wndNetError.Create();
}
