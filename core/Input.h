#pragma once

#include "world/Game.h"
#include "world/KeyCodes.h"

// The game window's keys and mouse. Player 0 is steered with the keyboard; the mouse steers player
// 1 in a game for two on one computer and player 0 otherwise.

constexpr float ShipStep = 450; // twips per arrow key press

void KeyDown(Game& game, KeyCode keyCode);
// A typed character: collected for the three typed codes.
void KeyPress(Game& game, char character);
void MouseMove(Game& game, float xTwips);
void MouseDown(Game& game);

// Back to the startup window, as Esc goes: the game waits and its link stays open. The startup
// window takes input again, even when a network dialog left it disabled.
void LeaveToStartup(Game& game);

// Stops the world until the "PAUSE MODE" box is dismissed; not in a network game.
void ShowPause(Game& game);
// The game window lost the keyboard to another program or was minimised: a game in play pauses as
// with P. A network game goes on, as the peer cannot wait.
void PauseWhileAway(Game& game);
