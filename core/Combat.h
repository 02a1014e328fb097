#pragma once

#include "world/Game.h"

// How ships and enemies fire, how a hit ship sways or dies, and how an enemy is destroyed.

enum Shooter : int { ShipOfPlayer0 = 0, ShipOfPlayer1 = 1, EnemyShooter = 2 };

// The ship of player k, 0 or 1.
constexpr Shooter ShipOf(int k) {
    return static_cast<Shooter>(k);
}

constexpr int16_t PlayerLaserSpeed = 450; // down
constexpr int16_t EnemyLaserSpeed = -400; // up

// A dead ship with lives left waits above the top edge, then slides back in.
constexpr float RespawnStartTop = -800;
// Where the ships stand, near the top edge.
constexpr float ShipHomeTop = 200;

// A ship fires (three lasers with triple shot), or EnemyShooter: enemy slot enemySlot fires (a
// kind with twin cannons from both edges); a ship names no slot, and any other shooter does
// nothing. A laser whose slot is still loaded drops the rest of the call.
void FireShot(Game& game, Shooter who, int enemySlot = 0);

// The network peer's ship fires from `left`, where its line says it stood; the peer is not told.
void FirePeerShot(Game& game, float left);

void SpawnPlayerLaser(World& world, int32_t left, int32_t top);
void SpawnEnemyLaser(World& world, int32_t left, int32_t top);
// Positions the laser sprite and fills slot LaserSlot with it.
// Positions are whole twips in 32 bits, so that screens wider or taller than 2184 pixels work.
void PlaceLaser(World& world, const SpriteRef& sprite, int32_t left, int32_t top, int16_t speed);

// Ship k was hit: a swaying ship dies, any other has an even chance to sway or die.
void PlayerHit(Game& game, int k);
// SwayOutcome starts swaying around the ship's position, KillOutcome kills; other values do
// nothing.
void ApplyHitOutcome(Game& game, int k, int outcome);
void KillPlayer(Game& game, int k);
// As KillPlayer, for a death the network peer decided and so need not be told of.
void KillPlayerUntold(Game& game, int k);

// Enemy slot i lost its last hit point: count the kill, run the kill instructions, explode.
void DestroyEnemy(Game& game, int i);
