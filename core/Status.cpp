#include "core/Status.h"

#include "core/FirstSteps.h"
#include "level/Scripts.h"

#include <algorithm>

namespace {

// Player 0 is always in the status. Player 1 is while it takes part, and for the whole of a game
// for two on one computer, where a ship that is out shows that it has no lives left; a peer that
// has left the game, or a ship the single player has not brought in, is not shown.
bool InStatus(const World& world, int k) {
    return k == 0 || world.Players(k).inGame ||
           (world.Mode.twoPlayersOneComputer && !world.Mode.networkGame);
}

// A ship still in play: alive, or dead with a life left to slide back in with.
bool ShipLeft(const PlayerRec& player) {
    return player.inGame && (player.alive || player.lives > 0);
}

} // namespace

GameStatus StatusOf(const World& world) {
    GameStatus status;
    for (int k = 0; k < 2; ++k) {
        if (!InStatus(world, k))
            continue;
        ShipLives& ship = status.ships[static_cast<size_t>(status.shipCount++)];
        ship.player = k;
        ship.lives = std::max<int16_t>(world.Players(k).lives, 0);
        ship.text = "\u00d7" + std::to_string(ship.lives);
    }
    status.level = "LEVEL " + std::to_string(world.Level);
    status.kills = "KILLS " + std::to_string(world.KillCount);
    if (const auto target = NextAdvanceKill(world.scripts, world.KillCount))
        status.kills += "/" + std::to_string(*target);
    status.gameOver = GameOver(world);
    if (!status.gameOver)
        status.hint = PlayHint(world);
    return status;
}

bool GameOver(const World& world) {
    if (world.Mode.networkGame)
        return false;
    return !ShipLeft(world.Players(0)) && !ShipLeft(world.Players(1));
}
