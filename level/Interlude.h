#pragma once

#include "world/Game.h"

// Ends the current level and opens the interlude: the game window and its tick stop, the level is
// cleared, and the congratulation stays up for 16 s before level 2 (with the commander's call) and
// 3 s before any other level.
void CreateInterlude(Game& game);

// The interlude's timer fired: close it, hand control back to the game window and start the level.
void ResumeAfterInterlude(Game& game);

// A key on the interlude window: Esc ends the program, anything else does nothing.
void InterludeKeyPress(Game& game, int characterCode);

// The interlude window's size, in twips.
constexpr float InterludeWidth = 4860;
constexpr float InterludeHeight = 945;

// The congratulation for reaching this level.
std::string InterludeCaption(int16_t level);
