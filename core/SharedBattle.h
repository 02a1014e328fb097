#pragma once

#include "net/BattleLines.h"
#include "world/Game.h"

#include <string>

// One battle for two copies of Orvane over the game link (net/BattleLines.h): the host's rules
// decide, the guest's show. Each player's own ship answers its player at once; the peer's ship
// glides to where its lines put it; what the host tells late is placed where it would be by now.

// A battle line from the peer acts here. What cannot be applied (a slot that holds no enemy, a
// kind outside the table) fails and is dropped by the receiver.
void ActOnBattleLine(Game& game, const BattleLine& line);

// The tick of a network game, before the world moves: counts the tick, glides the peer's ship,
// keeps the link alive and notices a peer gone silent.
void BattleTickStarts(Game& game);
// After the world moved: the host tells the guest of its new enemies and, a few each tick, where
// the others stand.
void BattleTickEnds(Game& game);

// The host spawned enemy `slot` in this tick: the guest hears of it before any shot can kill it,
// with where it will stand at the end of the tick.
void TellSpawn(Game& game, int slot);

// The host's last spawn slot was used and every enemy of the sky is gone: the slots start again
// from the first, with a fresh spawn table, as at a level start.
void TurnSkyOver(Game& game);

// A new network game or a new link: no enemies, no lasers and no kills, and both ships fresh.
void FreshNetworkBattle(Game& game);

// This player leaves the network game (Esc, or the program ends): a peer that speaks the battle
// lines is told, and the link closes; a link that never came up is given up. A peer that speaks
// only the older lines is not told, and the link stays as it was.
void LeaveNetworkGame(Game& game);

// Ticks without a byte from a peer that speaks the battle lines before the link counts as lost.
constexpr int SilentTicksAllowed = 80; // 4 s
// The guest asks the host's tick this often.
constexpr int PingEveryTicks = 10;
// The host tells where each enemy stands this often.
constexpr int EnemyStateEveryTicks = 20;
