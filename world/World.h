#pragma once

#include "ports/HeldBackText.h"
#include "ports/Sprite.h"
#include "ports/Table.h"
#include "world/GameFileFormat.h"
#include "world/ScriptState.h"
#include "world/SoundState.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

// The game's whole world: fixed tables of plain records indexed by slot, the global variables, and
// the sprites of the game window that the records point into. Everything starts at zero.

struct GameMode {
    bool twoPlayersOneComputer = false; // player 1 plays on this computer with the mouse
    bool networkGame = false;           // played over the game link
    bool isHost = false;                // this side accepted the connection and runs the enemies
};

// Player 0 is the local keyboard player; player 1 the mouse player or the remote player.
struct PlayerRec {
    bool alive = false;   // can be steered, fire and be hit
    bool inGame = false;  // takes part; a dead player in the game respawns
    bool swaying = false; // took a hit and sways
    int16_t lives = 0;
    int16_t respawnTicks = 0; // ticks since the last death
    float swayPhase = 0;      // radians, 0 up to pi
};

struct EnemyRec {
    int16_t kind = 0; // its row of EnemyKindTable: sprite pool and hit points
    int16_t hitPoints = 0;
    bool alive = false;    // from first coming into view until destroyed
    bool shown = false;    // came into view; cleared when it leaves the top edge
    bool exploded = false; // destroyed; its explosion sprite is loaded
    bool done = false;     // retired once FirstLiveEnemy moves past it
    int16_t speed = 0;     // upward, twips per tick
    int16_t explosionTicks = 0;
    SpriteRef image; // its element in the pool of its kind
};

struct LaserRec {
    bool active = false;
    int16_t speed = 0; // +450 player laser (down), -400 enemy laser (up)
    SpriteRef image;
};

struct SpawnRec {
    int16_t kind = 0;
    int32_t x = 0; // spawn Left (32 bits: screens wider than 2184 pixels have more twips)
    int16_t speed = 0;
};

// This program's build, which the startup window's load puts in BuildNumber: the about box shows
// it and the news check asks about any newer one.
constexpr int16_t GameBuild = 10;

constexpr int EnemySlots = 501;   // Enemies(0..500); slot 0 is never spawned
constexpr int LaserSlots = 16001; // Lasers(0..16000)
constexpr int EnemyKindCount = 5; // the rows of EnemyKindTable

// An explosion is on the screen for ten ticks, bursting and fading in ExplosionFrames pictures: the
// looks 0 to ExplosionFrames - 1 of the explosion pools, one after another.
constexpr int ExplosionTicks = 10;
constexpr int ExplosionFrames = 6;
// The frame of an explosion that has been on the screen for this many ticks.
constexpr int ExplosionFrameAt(int ticks) {
    return (ticks < 0                 ? 0
            : ticks >= ExplosionTicks ? ExplosionTicks - 1
                                      : ticks) *
           ExplosionFrames / ExplosionTicks;
}

// The looks of the player lasers: one player's glow cyan, and in a game of two each player's
// lasers glow in their ship's colour, blue and gold.
constexpr int OnePlayerLaserLook = 0;
constexpr int PlayerLaserLook(const GameMode& mode, int k) {
    return mode.twoPlayersOneComputer || mode.networkGame ? 1 + k : OnePlayerLaserLook;
}

// The sprite pools of the game window. Sizes of element 0 in twips.
struct GameSprites {
    GameSprites();
    GameSprites(const GameSprites&) = delete;
    GameSprites& operator=(const GameSprites&) = delete;

    Scene scene;
    SpritePool Unit; // the two ships, both laid out
    // The pools of the enemy kinds, each named by its row of EnemyKindTable (world/EnemyKinds.h).
    SpritePool picEnemy1;
    SpritePool picEnemy2;
    SpritePool picEnemy3;
    SpritePool picEnemy4;
    SpritePool picEnemy5;
    SpritePool img_plLaser;
    SpritePool img_enLaser;
    SpritePool img_plExpl; // explosion of each ship, both laid out
    SpritePool img_enExpl; // explosion of enemy slot i

    // The pool of an enemy kind, as its row says; a kind outside the table has none and fails.
    SpritePool& EnemyPool(int kind);

    // Back as they were made (SpritePool::Reset).
    void Reset();

private:
    void LayOut(); // the pictures and the ships as the window lays them out
};

// The arrow keys the player holds down. The keyboard ship goes the way of the newest; letting it
// go hands the way back to the other, should that still be held.
struct HeldArrows {
    int newest = 0; // -1 left, 1 right, 0 none
    int older = 0;
    double steeredAtMs = 0; // how far in time the steady move has taken the ship
    bool untold = false;    // moved since a network peer was last told where the ship is
};

// Pi as the game has always written it: a swaying ship's phase turns back once it reaches it.
constexpr double vbPi = 3.14159265358979;

// The state of play that the game kept as its game window's own variables: the spawn bounds, the
// laser slot last used, the spawn beat, the sprites' half sizes, the typed letters, the sway and
// the held arrows.
struct PlayState {
    int32_t max_x = 0;     // largest spawn x
    int16_t LaserSlot = 0; // slot of the last laser
    int16_t TickCount = 0; // ticks since the last spawn beat
    float HalfUnitWidth = 0;
    float HalfEnemyWidth = 0;
    int16_t HalfEnemyHeight = 0;
    std::string TypedKeys;
    Table<int32_t, 2> SwayBaseX; // the x around which each ship sways
    bool swayCodeOn = false;     // the typed sway code is in force
    HeldArrows arrows;
};

// The game link of this network game: what arrived after its last complete line, kept for the
// next arrival, and where the shared battle stands.
struct LinkState {
    HeldBackText heldBack;
    bool up = false;               // the game began: the host took its guest, or START came
    bool saidHello = false;        // the guest told the host it speaks the battle lines
    bool peerSpeaksBattle = false; // the peer speaks them too: the host runs one battle for both
    int32_t tick = 0;              // ticks of this side since the game began
    int32_t hostAhead = 0;         // guest: the host's tick less ours, as the best ping found
    // guest: the last pings' ways there and back, in ticks (-1: none yet)
    std::array<int32_t, 8> roundTrips{-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t pongs = 0;          // guest: answers heard
    int32_t silentTicks = 0;    // ticks since the peer's last bytes
    int16_t toldSpawnCount = 0; // host: the enemies the guest has heard of
    float peerTarget = 0;       // where the peer's last line put its ship, which glides there
    bool peerTargetSet = false;
};

// The news reply: what came after its last complete line, and whether a chunk is being read
// (a question box inside the parse lets further arrivals in).
struct NewsState {
    HeldBackText heldBack;
    std::string downloadLocation; // from the last "build.file:" line of the whole reply
    bool reading = false;
    bool moreArrived = false;
};

// The laser slots that have held a laser since the level was last cleared. Every slot outside it is
// empty (inactive, no picture loaded), so the walks over the lasers need not look past its ends: a
// level fires a few hundred of the 16001 slots. Read the ends afresh on each step of a walk, since
// a kill in the middle of one may clear the level.
class LaserSlotsInUse {
public:
    void Include(int slot) {
        first_ = std::min(first_, slot);
        last_ = std::max(last_, slot);
    }
    void Clear() { *this = LaserSlotsInUse(); }
    int First() const { return first_; }
    int Last() const { return last_; }

private:
    int first_ = LaserSlots;
    int last_ = -1;
};

// What the player has shown they know, for the whole run: a first game teaches itself until then.
struct FirstSteps {
    bool steered = false;
    bool fired = false;
};

// Every table and variable of the world but its sprites: plain values, made new by assigning new
// ones.
struct WorldTables {
    GameMode Mode;
    Table<PlayerRec, 2> Players;
    TrackedTable<EnemyRec, EnemySlots> Enemies;
    BlockTable<LaserRec> Lasers{LaserSlots};
    LaserSlotsInUse LasersInUse;
    Table<SpawnRec, EnemySlots> SpawnTable;
    // The hit points a new enemy of each kind starts with: the kind table's, copied at each game
    // start, so that within a game they are the world's to read (a test may toughen a kind).
    Table<int16_t, EnemyKindCount> EnemyHitPoints;

    int16_t Level = 0;
    int16_t SpawnCount = 0;     // slot of the last enemy spawned in this level
    int16_t FirstLiveEnemy = 0; // lowest enemy slot not yet retired
    int16_t KillCount = 0;
    int16_t EnemyKinds = 0; // spawns draw kinds 0 .. EnemyKinds - 1
    bool EnemiesFire = false;
    bool TripleShot = false;
    int16_t BuildNumber = 0; // GameBuild once the startup window has loaded
    bool DebugMode = false;

    FirstSteps firstSteps;
    PlayState play;
    GameFileHeader header;
    ScriptState scripts;
    SoundState sound;
    LinkState link;
    NewsState news;
};

struct World : WorldTables {
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameSprites sprites;

    // Back as a new World, keeping the memory of its sprite pools: the fuzz targets play thousands
    // of games a second on one world, and making its sprites costs more than most games.
    void Reset();
};
