#pragma once

#include "world/Game.h"
#include "world/KeyCodes.h"

// The game window's keys and mouse. Player 0 is steered with the keyboard; the mouse steers player
// 1 in a game for two on one computer and player 0 otherwise.

// An arrow held down moves the keyboard ship steadily from the moment it is pressed, at the speed
// the desktop's key repeat used to reach with one step of 450 twips 25 times a second: 750 pixels
// a second at 96 DPI. The ship goes one small step with every picture, so it glides as the mouse
// ship does, and stops the moment the key is let go. The next picture after the press shows the
// first step, and a desktop's key repeat, which may let the key go and press it again in one
// breath, makes no step of its own.
constexpr float ArrowStepTwips = 450;
constexpr float HeldArrowTwipsPerSecond = ArrowStepTwips * 25;

// Esc, P and Enter. The arrows are held and let go: see HoldArrow.
void KeyDown(Game& game, KeyCode keyCode);
// A typed character: collected for the three typed codes.
void KeyPress(Game& game, char character);
void MouseMove(Game& game, float xTwips);

// The player pressed an arrow (a repeat of the one held is no press) or let one go, at this time
// of the window's clock.
void HoldArrow(Game& game, KeyCode arrow, double nowMs);
void LetGoArrow(Game& game, KeyCode arrow, double nowMs);
// The game window lost the keyboard: no key is held any more, whatever was pressed.
void LetGoArrows(Game& game);
// Moves the keyboard ship as far as the held arrow takes it by now. The window calls it for each
// picture; a late picture moves it at most one tick's way.
void SteerHeldArrow(Game& game, double nowMs);
// Once a tick: a network peer is told where the held arrow has taken the ship, if anywhere.
void TellHeldArrowMoves(Game& game);
void MouseDown(Game& game);

// Back to the startup window, as Esc goes: the game waits and its link stays open. The startup
// window takes input again, even when a network dialog left it disabled.
void LeaveToStartup(Game& game);

// Stops the world until the "PAUSE MODE" box is dismissed; not in a network game.
void ShowPause(Game& game);
// The game window lost the keyboard to another program or was minimised: a game in play pauses as
// with P. A network game goes on, as the peer cannot wait.
void PauseWhileAway(Game& game);
