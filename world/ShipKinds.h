#pragma once

#include <iterator>

// Every fact about the players' ships and the lasers, as EnemyKinds.h has them for the enemies:
// the pictures and their sizes in twips, read by the game window's pools, the status corner and
// the about film alike.

struct ShipKindInfo {
    const char* name;
    const char* picture;
    float width;
    float height;
    const char* laserPicture; // its lasers' glow in a game for two
};

// Player 0's Kestrel, steered by the keyboard, and player 1's Sunhawk, the mouse's or the peer's.
constexpr ShipKindInfo ShipKindTable[] = {
    {"Kestrel", ":/art/ship0.svg", 900, 990, ":/art/laser_player_blue.svg"},
    {"Sunhawk", ":/art/ship1.svg", 900, 975, ":/art/laser_player_gold.svg"},
};
static_assert(std::size(ShipKindTable) == 2, "one row for each player");

struct LaserKindInfo {
    const char* picture;
    float width;
    float height;
};

// A player's laser, cyan when one plays, and an enemy's.
constexpr LaserKindInfo PlayerLaserKind{":/art/laser_player.svg", 75, 390};
constexpr LaserKindInfo EnemyLaserKind{":/art/laser_enemy.svg", 75, 390};
