#pragma once

#include "world/World.h"

#include <array>
#include <string>

// What the corner of the game window tells the players, read from the world so that the window
// only draws it: the lives of each ship in play, the level, the kills, and whether the game is
// over. Reading it changes nothing in the game.

// One ship in the status: whose it is and the lives it has left, the one in play counted.
struct ShipLives {
    int player = 0;    // 0 the keyboard player's Kestrel; 1 the Sunhawk of the mouse or the peer
    int16_t lives = 0; // never below 0
    std::string text;  // "×3"
    bool operator==(const ShipLives& other) const {
        return player == other.player && lives == other.lives && text == other.text;
    }
};

struct GameStatus {
    std::array<ShipLives, 2> ships; // the first shipCount entries; the others stay empty
    int shipCount = 0;
    std::string level; // "LEVEL 3"
    std::string kills; // "KILLS 5/12" when a kill ends the level, else "KILLS 5"
    bool gameOver = false;
    std::string hint; // what a new player is told over the first level, line by line
    bool operator==(const GameStatus& other) const {
        return ships == other.ships && shipCount == other.shipCount && level == other.level &&
               kills == other.kills && gameOver == other.gameOver && hint == other.hint;
    }
    bool operator!=(const GameStatus& other) const { return !(*this == other); }
};

// The words of a game that is over, in the middle of the screen.
constexpr const char* GameOverHeadline = "GAME OVER";
constexpr const char* GameOverHint = "Esc for the title";

GameStatus StatusOf(const World& world);

// No ship is left in a game on one computer: each has lost its last life or is out of the game.
// A ship still sliding back in has a life left. A network game is never over here: the peer plays
// on. Nothing stops: the enemies keep coming behind the message, and Esc still leads to the title.
bool GameOver(const World& world);
