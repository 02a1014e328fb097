#pragma once

#include "world/Game.h"

// The battle's sound effects. They sound beside the voice clips and never go through their gate:
// an effect neither waits for a clip nor holds one back, and it changes nothing in the world.
enum class SoundEffect { PlayerShot, EnemyShot, ShipHit, ShipDeath, EnemyExplosion, LevelEnd };

void PlayEffect(Game& game, SoundEffect effect);

// Readies every effect, so that the first shot reads no file.
void PreloadEffects(Game& game);
