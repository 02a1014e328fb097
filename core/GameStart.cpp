#include "core/GameStart.h"

#include "core/Enemy.h"
#include "core/NetworkPlay.h"
#include "core/SharedBattle.h"
#include "core/Tick.h"
#include "level/GameFile.h"
#include "level/LevelFlow.h"
#include "net/GameLink.h"
#include "ports/Checked16.h"
#include "sound/Conversation.h"
#include "sound/SoundEffects.h"
#include "world/Randomizer.h"

#include <cmath>

namespace {

// The guest joins the host at the typed address; its own ship starts on the right.
void PlaceGuestShips(Game& game) {
    game.world.EnemiesFire = true;
    const JoinAddress join = ReadJoinAddress(game.typedAddress, game.linkPort);
    game.sckNet.Connect(join.host, join.port);
    game.wndMain.SetWaitingLine(GuestConnectingLine(game.typedAddress));
    PlaceNetworkShips(game);
}

void MeasureSprites(World& world) {
    const Sprite& enemy = world.sprites.picEnemy1(0);
    world.play.HalfUnitWidth = world.sprites.Unit(0).Width / 2;
    world.play.HalfEnemyWidth = enemy.Width / 2;
    world.play.HalfEnemyHeight = ToInt16(enemy.Height / 2.0);
}

// A network game has no level scripts to choose its enemies: they come of the first three kinds.
constexpr int16_t NetworkEnemyKinds = 3;

// The host waits on a field the game start cleared, its own ship at its place with the lives it
// will play with.
void HostWaitsForGuest(Game& game) {
    World& world = game.world;
    PlaceOwnNetworkShip(game);
    world.EnemyKinds = NetworkEnemyKinds;
    world.EnemiesFire = true;
    BuildSpawnTable(world, game.random);
    game.sckServ.Listen();
    game.wndMain.SetWaitingLine(HostWaitingLine(game.linkPort, game.sckServ.LocalAddresses()));
}

} // namespace

void StartGame(Game& game) {
    World& world = game.world;
    const GameMode mode = world.Mode;
    const bool guest = mode.networkGame && !mode.isHost;

    CloseLink(game);         // an earlier network game's link and listener, if any
    game.wndNetError.Hide(); // and its notice and waiting line, which a new game does not inherit
    game.wndMain.SetWaitingLine("");
    game.random.ReseedFromTime();
    game.wndMain.Show();
    if (mode.networkGame)
        FreshNetworkBattle(game); // an earlier game's enemies, counts and kills are not this one's
    if (guest)
        PlaceGuestShips(game);
    world.play.max_x = ToInt32(game.screen.Width() - world.sprites.picEnemy2(0).Width);
    world.play.LaserSlot = 0;
    world.play.TickCount = 0;
    ReadGameFile(game, "arcade.dat");
    InitEnemyHitPoints(world);
    InitConversations(game);
    PreloadEffects(game);
    world.Level = 1;
    MeasureSprites(world);
    game.wndMain.CoverScreen();
    world.Players(0).alive = true;
    world.Players(0).inGame = true;
    // A ship that ran out of lives in the last game was hidden; it plays again, so it shows.
    world.sprites.Unit(0).Visible = true;
    if (!mode.networkGame) {
        world.Players(1).alive = mode.twoPlayersOneComputer;
        world.Players(1).inGame = mode.twoPlayersOneComputer;
        world.sprites.Unit(1).Visible = mode.twoPlayersOneComputer;
    }
    if (mode.networkGame && mode.isHost)
        HostWaitsForGuest(game);
    game.MainAutomation.SetInterval(TickMs);
    if (!mode.networkGame) {
        StartLevel(game);
        game.MainAutomation.SetEnabled(true);
    }
}
