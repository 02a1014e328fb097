#pragma once

#include "world/World.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The lines two copies of Orvane add to the game link so that both show one battle: the host
// decides what both must agree on (new enemies and their speeds, enemy shots, kills, hits on the
// ships, the sky's turnover) and the guest shows it. They travel only once both sides have said
// that they speak them: the guest says so when START comes, the host answers. A peer that speaks
// only the older lines ignores them, as none begins with one of its keywords ("FRIEND ",
// "PL_LSR ", "CREATE ", "START", "DIED", "EN_LSR "); it hears none but the busy line, which a
// host sends to any second guest before closing its connection.
//
// Events carry the host's tick at which they happened, so that what arrives late is placed where
// it would be by now.

constexpr int BattleVersion = 1;
// News older than this (5 s) is placed no further on: the link counts as lost before then.
constexpr int MostTicksLate = 100;

std::string BattleHelloMessage(); // "BATTLE  1"
std::string EnemyStateMessage(int32_t tick, int slot, int16_t kind, float left, float top,
                              int16_t speed, int16_t hitPoints); // "ENEMY ..."
std::string EnemyKilledMessage(int32_t tick, int slot);          // "KILL  tick, slot"
std::string EnemyFiresMessage(int32_t tick, int slot);           // "FIRE  tick, slot"
std::string ShipShotMessage(int32_t tick, float left);           // "SHOT  tick, left"
std::string ShipStruckMessage(int32_t tick, int outcome);        // "STRUCK  tick, outcome"
std::string PingMessage(int32_t tick);                           // "PING  tick"
std::string PongMessage(int32_t asked, int32_t tick);            // "PONG  asked, tick"
std::string SkyTurnsMessage(int32_t tick);                       // "SKY  tick"
std::string LeavingMessage();                                    // "BYE"
std::string BusyMessage();                                       // "BUSY"

enum class BattleWord {
    Hello,
    Enemy,
    Killed,
    Fires,
    Shot,
    Struck,
    Ping,
    Pong,
    SkyTurns,
    Leaving,
    Busy
};

// A battle line as read: its word and its numbers, as many as the word takes.
struct BattleLine {
    BattleWord word = BattleWord::Hello;
    std::array<double, 7> numbers{};
};

// The battle line this line is, or nothing when it begins with none of the battle words. A
// battle line with too few or too many numbers, or a number beyond a double, fails.
std::optional<BattleLine> ReadBattleLine(std::string_view line);

// The checked readings of a line's numbers: a tick, an enemy slot that can be spawned, a 16-bit
// value; each fails outside its range.
int32_t TickOf(double number);
int EnemySlotOf(double number);

// Both sides speak the battle lines: the host runs the battle, the guest shows it.
inline bool SharedBattle(const World& world) {
    return world.Mode.networkGame && world.link.peerSpeaksBattle;
}
inline bool HostRunsBattle(const World& world) {
    return SharedBattle(world) && world.Mode.isHost;
}
inline bool GuestShowsBattle(const World& world) {
    return SharedBattle(world) && !world.Mode.isHost;
}

// The host's tick as this side reckons it now.
int32_t HostTickNow(const World& world);
// How many ticks ago the host's tick `hostTick` was, 0 up to MostTicksLate.
int TicksLate(const World& world, int32_t hostTick);
