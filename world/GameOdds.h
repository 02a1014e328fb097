#pragma once

// The game's dice, each named once. A roll of n sides is Int(r x n) for a fresh r in [0, 1): a
// whole number from 0 to n - 1, each as likely as the others.

// A hit on a ship that is not swaying: an even chance to start swaying or to die.
constexpr int HitOutcomeSides = 2;
constexpr int SwayOutcome = 0;
constexpr int KillOutcome = 1;

// A ship's death: one of the three last words, DeathCry1 and the two after it.
constexpr int DeathCrySides = 3;

// A destroyed enemy: one roll of 20, and every fourth face from 0 picks a pilot's remark, so that
// most kills pass in silence.
constexpr int KillRemarkSides = 20;
constexpr int KillRemarkEvery = 4;

// An enemy over a live ship, on every tick: one roll of 500 for the radio. Four faces speak; the
// rest are silence.
constexpr int ChatterSides = 500;
constexpr int ChatterShootThem = 98;
constexpr int ChatterEverSeenLevel2 = 10;
constexpr int ChatterLensFlare = 20;
constexpr int ChatterConversation = 100; // starts a radio conversation

// The same enemy, while enemies fire: one roll of 10, and one face fires.
constexpr int EnemyFireSides = 10;
constexpr int EnemyFireFace = 5;

// An entry of the spawn table: its kind is a roll of EnemyKinds sides, its x a roll of max_x, and
// its speed the slowest plus a roll of the spread.
constexpr int SlowestSpawnSpeed = 80;
constexpr int SpawnSpeedSpread = 50;
