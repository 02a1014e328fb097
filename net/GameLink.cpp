#include "net/GameLink.h"

#include "core/Combat.h"
#include "core/Enemy.h"
#include "core/SharedBattle.h"
#include "core/Tick.h"
#include "net/BattleLines.h"
#include "ports/Checked16.h"
#include "ports/GameError.h"
#include "ports/LineKeyword.h"
#include "ports/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The words the link's lines begin with, as they are written and as they are read.
constexpr std::string_view FriendWord = "FRIEND ";
constexpr std::string_view PlayerLaserWord = "PL_LSR ";
constexpr std::string_view CreateWord = "CREATE ";
constexpr std::string_view StartWord = "START";
constexpr std::string_view DiedWord = "DIED";
constexpr std::string_view EnemyLaserWord = "EN_LSR ";

// A line of the link: its word, what follows it, and the line's end.
std::string Line(std::string_view word, const std::string& rest = "") {
    return std::string(word) + rest + LineEnd;
}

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
    if (const auto position = AfterKeyword(line, FriendWord))
        MovePeerShip(game, *position);
    if (const auto position = AfterKeyword(line, PlayerLaserWord)) {
        MovePeerShip(game, *position);
        FireShot(game, ShipOfPlayer1);
    }
    if (const auto enemy = AfterKeyword(line, CreateWord))
        CreateEnemy(game, *enemy);
    if (StartsWith(line, StartWord))
        GameBegins(game);
    if (StartsWith(line, DiedWord))
        KillPlayer(game, 1);
    if (const auto battle = ReadBattleLine(line))
        ActOnBattleLine(game, *battle);
}

} // namespace

std::string PositionMessage(float left) {
    return Line(FriendWord, NumberToText(left));
}

std::string PlayerLaserMessage(float left) {
    return Line(PlayerLaserWord, NumberToText(left));
}

std::string CreateMessage(int16_t kind, float left, int16_t slot) {
    return Line(CreateWord,
                NumberToText(kind) + "," + NumberToText(left) + "#" + NumberToText(slot));
}

std::string StartMessage() {
    return Line(StartWord);
}

std::string DeathMessage() {
    return Line(DiedWord);
}

std::string EnemyLaserMessage(int slot) {
    return Line(EnemyLaserWord, NumberToText(slot));
}

std::string HostWaitingLine(int port, const std::vector<std::string>& addresses) {
    std::string at;
    for (const std::string& address : addresses)
        at += (at.empty() ? " at " : ", ") + address;
    return "Waiting for a player to join on port " + std::to_string(port) + at +
           " \u2014 Esc to leave";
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
        world.main.SwayBaseX(1) = ToInt32(left); // as a ship steered while it sways
}

void ReceiveFromPeer(Game& game) {
    HeldBackText& held = game.world.link.heldBack;
    std::string& text = held.text;
    const std::string arrived = game.sckNet.GetData();
    if (!arrived.empty())
        game.world.link.silentTicks = 0;
    text += arrived;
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

void EndLink(Game& game, const std::string& reason) {
    LinkState& link = game.world.link;
    game.sckNet.Close();
    link.up = false;
    link.peerSpeaksBattle = false; // each side plays on by itself
    link.heldBack = {};
    game.wndMain.SetWaitingLine("");
    game.wndNetError.SetReason(reason);
    game.wndNetError.Create();
}

void LinkFailed(Game& game, int errorNumber) {
    EndLink(game, LinkErrorReason(errorNumber, game.world.link.up));
}

std::string PeerLeftReason() {
    return "The other player left the game.";
}

std::string PeerSilentReason() {
    return "No answer from the other player.";
}

std::string HostBusyReason() {
    return "That game already has a player.";
}

std::string LinkErrorReason(int errorNumber, bool wasUp) {
    if (wasUp)
        return "The connection to the other player was lost.";
    switch (errorNumber) {
    case ConnectionRefused:
        return "No game is waiting at that address.";
    case HostNotFound:
        return "No computer of that name was found.";
    case HostUnreachable:
        return "The network cannot reach that address.";
    case TimedOut:
        return "No answer from that address.";
    default:
        return "The game at that address closed the connection.";
    }
}

JoinAddress ReadJoinAddress(const std::string& typed, int defaultPort) {
    const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(typed.begin(), typed.end(), notBlank);
    const auto last = std::find_if(typed.rbegin(), typed.rend(), notBlank).base();
    const std::string address = first < last ? std::string(first, last) : std::string();
    const size_t close = address.find(']');
    if (address.empty() || address[0] != '[' || close == std::string::npos)
        return {address, defaultPort};
    JoinAddress join{address.substr(1, close - 1), defaultPort};
    const std::string rest = address.substr(close + 1);
    if (rest.size() > 1 && rest.size() <= 6 && rest[0] == ':' &&
        std::all_of(rest.begin() + 1, rest.end(),
                    [](unsigned char c) { return std::isdigit(c); })) {
        const int port = std::stoi(rest.substr(1));
        if (port >= 1 && port <= 65535)
            join.port = port;
    }
    return join;
}
