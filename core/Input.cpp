#include "core/Input.h"

#include "core/Combat.h"
#include "core/FirstSteps.h"
#include "core/SharedBattle.h"
#include "core/Tick.h"
#include "net/GameLink.h"
#include "ports/Checked16.h"
#include "ports/GameError.h"

#include <algorithm>
#include <cctype>

namespace {

int MousePlayer(const World& world) {
    return world.Mode.twoPlayersOneComputer ? 1 : 0;
}

bool CanSteer(const Game& game, int k) {
    return TickEnabled(game) && game.world.Players(k).alive;
}

// A ship that sways swings around the place it was steered to.
void KeepSwayBase(World& world, int k) {
    if (world.Players(k).swaying)
        world.play.SwayBaseX(k) = ToInt32(world.sprites.Unit(k).Left);
}

void TellPosition(Game& game) {
    if (game.world.Mode.networkGame)
        TellPeer(game, PositionMessage(game.world.sprites.Unit(0).Left));
}

// The bounds are tested before the move, so a ship may end up to one step past an edge.
void MoveWithArrow(Game& game, float step) {
    Sprite& ship = game.world.sprites.Unit(0);
    const bool room = step < 0 ? ship.Left > 0 : game.screen.Width() > ship.Left + ship.Width;
    if (!CanSteer(game, 0) || !room)
        return;
    ship.Left += step;
    NoteSteered(game.world);
    KeepSwayBase(game.world, 0);
    game.world.play.arrows.untold = true;
}

int ArrowWay(KeyCode arrow) {
    return arrow == KeyLeft ? -1 : arrow == KeyRight ? 1 : 0;
}

// A shot whose laser slot is still taken is dropped; play goes on.
void Fire(Game& game, int k) {
    NoteFired(game.world);
    try {
        FireShot(game, ShipOf(k));
    } catch (const PlatformError&) {
    }
}

constexpr int16_t CheatLives = 100;

void ToggleDebugMode(Game& game) {
    World& world = game.world;
    game.boxes.Ok(world.DebugMode ? "Debug mode disabled!" : "Debug mode enabled!");
    world.DebugMode = !world.DebugMode;
}

void BringInBothShips(Game& game) {
    World& world = game.world;
    for (int k = 0; k <= 1; ++k) {
        PlayerRec& player = world.Players(k);
        player.lives = CheatLives;
        player.alive = true;
        player.inGame = true;
        world.sprites.Unit(k).Visible = true;
    }
    game.boxes.Ok("CHEATER!");
}

void ToggleSwayCode(Game& game) {
    World& world = game.world;
    if (world.play.swayCodeOn) {
        game.boxes.Ok("Stoned mode disabled!");
        world.play.swayCodeOn = false; // the ships keep swaying
        return;
    }
    game.boxes.Ok("Stoned mode enabled!");
    world.play.swayCodeOn = true;
    for (int k = 0; k <= 1; ++k) {
        world.play.SwayBaseX(k) = ToInt32(world.sprites.Unit(k).Left);
        world.Players(k).swaying = true;
        world.Players(k).swayPhase = 0;
    }
}

// Acts on a code found anywhere in what was typed, and starts collecting afresh.
bool TypedCode(Game& game, const char* code, void (*action)(Game&)) {
    std::string& typed = game.world.play.TypedKeys;
    if (typed.find(code) == std::string::npos)
        return false;
    typed.clear();
    action(game);
    return true;
}

} // namespace

void LeaveToStartup(Game& game) {
    LeaveNetworkGame(game);
    game.MainAutomation.SetEnabled(false);
    game.wndMain.Hide();
    game.wndStartup.SetEnabled(true);
    game.wndStartup.Show();
}

void KeyDown(Game& game, KeyCode keyCode) {
    switch (keyCode) {
    case KeyEscape:
        LeaveToStartup(game);
        break;
    case KeyP:
        ShowPause(game);
        break;
    case KeyEnter:
        if (CanSteer(game, 0))
            Fire(game, 0);
        break;
    default:
        break;
    }
}

void KeyPress(Game& game, char character) {
    game.world.play.TypedKeys +=
        static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    TypedCode(game, "plumbo", ToggleDebugMode);
    TypedCode(game, "sturdyox", BringInBothShips);
    TypedCode(game, "hazefy", ToggleSwayCode);
}

void MouseMove(Game& game, float xTwips) {
    World& world = game.world;
    const int k = MousePlayer(world);
    if (!CanSteer(game, k))
        return;
    Sprite& ship = world.sprites.Unit(k);
    Place(ship, xTwips - world.play.HalfUnitWidth, ship.Top); // centred on the pointer
    NoteSteered(world);
    KeepSwayBase(world, k);
    TellPosition(game);
}

void HoldArrow(Game& game, KeyCode arrow, double nowMs) {
    HeldArrows& arrows = game.world.play.arrows;
    const int way = ArrowWay(arrow);
    if (way == 0 || arrows.newest == way)
        return;
    SteerHeldArrow(game, nowMs); // the way held so far, up to now
    arrows.older = arrows.newest;
    arrows.newest = way;
    arrows.steeredAtMs = nowMs;
    if (CanSteer(game, 0))
        NoteSteered(game.world);
}

void LetGoArrow(Game& game, KeyCode arrow, double nowMs) {
    HeldArrows& arrows = game.world.play.arrows;
    const int way = ArrowWay(arrow);
    if (way == 0)
        return;
    SteerHeldArrow(game, nowMs);
    if (arrows.older == way)
        arrows.older = 0;
    if (arrows.newest == way) {
        arrows.newest = arrows.older;
        arrows.older = 0;
    }
}

void LetGoArrows(Game& game) {
    HeldArrows& arrows = game.world.play.arrows;
    arrows.newest = 0;
    arrows.older = 0;
}

void SteerHeldArrow(Game& game, double nowMs) {
    HeldArrows& arrows = game.world.play.arrows;
    const double sinceMs = std::clamp(nowMs - arrows.steeredAtMs, 0.0, double(TickMs));
    arrows.steeredAtMs = std::max(arrows.steeredAtMs, nowMs);
    if (arrows.newest != 0 && sinceMs > 0)
        MoveWithArrow(game,
                      static_cast<float>(arrows.newest * HeldArrowTwipsPerSecond * sinceMs / 1000));
}

void TellHeldArrowMoves(Game& game) {
    HeldArrows& arrows = game.world.play.arrows;
    if (arrows.untold)
        TellPosition(game);
    arrows.untold = false;
}

void MouseDown(Game& game) {
    const int k = MousePlayer(game.world);
    if (CanSteer(game, k))
        Fire(game, k);
}

void ShowPause(Game& game) {
    if (game.world.Mode.networkGame)
        return;
    game.MainAutomation.SetEnabled(false);
    game.boxes.Ok("PAUSE MODE");
    game.MainAutomation.SetEnabled(true);
}

void PauseWhileAway(Game& game) {
    if (TickEnabled(game))
        ShowPause(game);
}
