// How long the game takes for one tick, for clearing a level, for painting a frame and for a change
// of its status, on battle scenes that stay the same from one iteration to the next. Built with the
// tests, run by hand:
//   build/bench/bench_game

#include "Fakes.h"
#include "core/Combat.h"
#include "core/Enemy.h"
#include "core/Status.h"
#include "core/Tick.h"
#include "level/LevelFlow.h"
#include "platform/ScenePainter.h"
#include "windows/GameFrame.h"
#include "windows/StatusOverlay.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr double TwipsPerPixel = 15; // 96 DPI
constexpr int FrameWidth = 1920;
constexpr int FrameHeight = 1080;

// Where the scene's sprites start, in twips on the 28800 x 16200 screen of the fakes. Enemies keep
// to the left part and player lasers to the right part, so no laser ever hits an enemy; enemy
// lasers keep clear of the ship's column on the left. In 30 ticks a player laser (+450 a tick)
// and an enemy laser (-400) both stay on the screen, so rewinding them that often keeps every
// sprite in play.
constexpr int EnemyAreaWidth = 19000;
constexpr int EnemyTopFrom = 2000, EnemyTopSpan = 13000;
constexpr int PlayerLaserLeftFrom = 21000, PlayerLaserTopFrom = 1200;
constexpr int EnemyLaserLeftFrom = 2000, EnemyLaserTopFrom = 14000;
constexpr int LaserLeftSpan = 7600, LaserTopSpan = 1000;
constexpr int TicksBetweenRewinds = 30;

struct BattleSize {
    int enemies;          // slots 1..enemies, all alive, visible and standing still
    int playerLasers;     // the first laser slots from 1 on; all 16001 slots end with slot 0
    int enemyLasers;      // the slots after the player lasers
    bool explosions;      // every enemy also has its explosion sprite loaded
    bool stacked = false; // every enemy and laser in one column, the lasers above the enemies
};

// The stacked scene: enemies below StackedEnemyTop, player lasers starting above it. Rewound every
// few ticks, the lasers never reach the enemies, yet each one is tested against all of them.
constexpr int StackedEnemyLeft = 1000, StackedLaserLeft = 1300, StackedEnemyTop = 4000;
constexpr int StackedTicksBetweenRewinds = 3;

// A single-player game in the middle of a level, wired to the fakes of the tests.
class Battle {
public:
    explicit Battle(BattleSize size) : size_(size) {
        World& w = world();
        w.Mode = GameMode{};
        w.Players(0).alive = true;
        w.Players(0).inGame = true;
        w.Players(0).lives = 3;
        w.EnemiesFire = false; // a firing enemy would add lasers on every tick
        w.EnemyKinds = EnemyKindCount;
        w.FirstLiveEnemy = 1;
        InitEnemyHitPoints(w);
        test_.MainAutomation.enabled = true;
        // Enemies pass under the ship and roll for chatter: a roll that says nothing.
        test_.random.otherwise = 0.5;
        Populate();
    }

    World& world() { return test_.world; }
    Game& game() { return test_.game; }

    // Loads and places every sprite of the scene; its slots must be empty.
    void Populate() {
        for (int i = 1; i <= size_.enemies; ++i)
            PlaceEnemy(i);
        world().SpawnCount = static_cast<int16_t>(size_.enemies);
        for (int n = 1; n <= LaserCount(); ++n)
            LoadLaser(n);
        Rewind();
    }

    // Puts every laser back on its starting row.
    void Rewind() {
        for (int n = 1; n <= LaserCount(); ++n) {
            const int top = IsPlayerLaser(n) ? PlayerLaserTopFrom : EnemyLaserTopFrom;
            world().Lasers(LaserSlot(n)).image->Top =
                static_cast<float>(top + n * 53 % LaserTopSpan);
        }
    }

    // Puts every enemy back on the row it was built on.
    void RewindEnemies() {
        for (int i = 1; i <= size_.enemies; ++i)
            world().Enemies(i).image->Top = EnemyTop(i);
    }

    // Why a scene did not stay as it was built, or empty when it did.
    std::string Drift() {
        World& w = world();
        if (!w.Players(0).alive || w.Players(0).swaying)
            return "the ship was hit";
        if (w.KillCount != 0 || w.SpawnCount != size_.enemies)
            return "enemies were destroyed or spawned";
        for (int n = 1; n <= LaserCount(); ++n)
            if (!w.Lasers(LaserSlot(n)).active)
                return "a laser hit or left the screen";
        return {};
    }

private:
    int LaserCount() const { return size_.playerLasers + size_.enemyLasers; }
    bool IsPlayerLaser(int n) const { return n <= size_.playerLasers; }
    static int LaserSlot(int n) { return n % LaserSlots; }

    void PlaceEnemy(int i) {
        World& w = world();
        EnemyRec& enemy = w.Enemies(i);
        w.SpawnCount = static_cast<int16_t>(i); // SpawnEnemy loads the slot SpawnCount names
        SpawnEnemy(w, enemy, static_cast<int16_t>(i % EnemyKindCount));
        enemy.alive = enemy.shown = true;
        enemy.done = false;
        enemy.speed = 0;
        Sprite& sprite = enemy.image.get();
        sprite.Left =
            static_cast<float>(size_.stacked ? StackedEnemyLeft : i * 1913 % EnemyAreaWidth);
        sprite.Top = EnemyTop(i);
        sprite.Visible = true;
        enemy.exploded = size_.explosions;
        if (size_.explosions)
            w.sprites.img_enExpl.Load(i);
    }

    float EnemyTop(int i) const {
        return static_cast<float>(size_.stacked ? StackedEnemyTop + i * 20
                                                : EnemyTopFrom + i * 2671 % EnemyTopSpan);
    }

    void LoadLaser(int n) {
        World& w = world();
        const bool player = IsPlayerLaser(n);
        SpritePool& pool = player ? w.sprites.img_plLaser : w.sprites.img_enLaser;
        const int slot = LaserSlot(n);
        if (slot != 0) // element 0 is laid out with the window and always loaded
            pool.Load(slot);
        Sprite& sprite = pool(slot);
        sprite.Left =
            static_cast<float>(size_.stacked ? StackedLaserLeft
                                             : (player ? PlayerLaserLeftFrom : EnemyLaserLeftFrom) +
                                                   n * 37 % LaserLeftSpan);
        sprite.Visible = true;
        LaserRec& laser = w.Lasers(slot);
        laser.active = true;
        laser.speed = player ? PlayerLaserSpeed : EnemyLaserSpeed;
        laser.image = SpriteRef{&pool, slot};
        w.LasersInUse.Include(slot); // as a shot fired in play: the tick and a level's end walk it
    }

    BattleSize size_;
    TestGame test_;
};

std::string Describe(const BattleSize& size) {
    return std::to_string(size.enemies) + " enemies, " + std::to_string(size.playerLasers) +
           " player + " + std::to_string(size.enemyLasers) + " enemy lasers";
}

// Ticks a scene that no tick changes: enemies stand still and no laser hits, so the spawn beat
// is held off and the lasers are rewound, untimed, before they could leave the screen.
void RunTicks(benchmark::State& state, const BattleSize& size) {
    Battle battle(size);
    int ticksSinceRewind = 0;
    const int rewindEvery = size.stacked ? StackedTicksBetweenRewinds : TicksBetweenRewinds;
    for (auto _ : state) {
        if (++ticksSinceRewind == rewindEvery) {
            state.PauseTiming();
            battle.Rewind();
            ticksSinceRewind = 0;
            state.ResumeTiming();
        }
        battle.world().play.TickCount = 0;
        GameTick(battle.game());
    }
    if (const std::string drift = battle.Drift(); !drift.empty())
        state.SkipWithError(drift.c_str());
    state.SetLabel(Describe(size));
}

void BM_TickHeavy(benchmark::State& state) {
    RunTicks(state, {60, 150, 50, false});
}

// Player lasers in every slot and as many enemies as a level spawns, spread over the screen.
void BM_TickWorstCase(benchmark::State& state) {
    RunTicks(state, {MaxSpawnsPerLevel, LaserSlots, 0, false});
}

// The same load with every laser and enemy in one column: each laser tests every enemy.
void BM_TickStackedColumn(benchmark::State& state) {
    RunTicks(state, {MaxSpawnsPerLevel, LaserSlots, 0, false, true});
}

const BattleSize FullLevel{MaxSpawnsPerLevel, LaserSlots / 2, LaserSlots - LaserSlots / 2, true};

void BM_ClearLevel(benchmark::State& state) {
    Battle battle(FullLevel);
    for (auto _ : state) {
        ClearLevel(battle.world());
        state.PauseTiming();
        battle.Populate();
        state.ResumeTiming();
    }
    state.SetLabel(Describe(FullLevel) + ", explosions");
}

// Starting a level clears it again although the last one ended cleared.
void BM_ClearLevelEmpty(benchmark::State& state) {
    Battle battle(FullLevel);
    ClearLevel(battle.world());
    for (auto _ : state)
        ClearLevel(battle.world());
}

// One tick of the battle, seen by the motion: the pictures after it slide what it moved.
void TickSeen(Battle& battle, SceneMotion& motion) {
    const Scene& scene = battle.world().sprites.scene;
    motion.BeforeTick(scene);
    battle.world().play.TickCount = 0;
    GameTick(battle.game());
    motion.AfterTick(scene);
}

// A battle on a frame as the game window shows it (1920 x 1080 unless told), with the status and
// GAME OVER over it, the most a frame ever draws over the scene. The first picture is taken and
// painted whole, which renders every picture once.
class BattleOnScreen {
public:
    BattleOnScreen(Battle& battle, const SceneMotion& motion,
                   QSize frame = QSize(FrameWidth, FrameHeight))
        : world_(battle.world()), motion_(motion),
          frame_(frame, QImage::Format_ARGB32_Premultiplied) {
        Show(StatusOf(world_));
        Paint(Take());
    }

    // The status as the battle has it, with GAME OVER; returns where it changed.
    QRegion Show(GameStatus status) {
        status.gameOver = true;
        return status_.Show(status, frame_.size());
    }
    // A picture of the battle as the motion draws it now; returns where it changed.
    QRegion Take() {
        return taken_.Take(world_.sprites.scene, motion_, TwipsPerPixel, frame_.rect());
    }
    void Forget() { taken_.Forget(); }
    // Paints the picture taken last within `region`, then the status over it, as the game window
    // does.
    void Paint(const QRegion& region) {
        {
            QPainter painter(&frame_);
            PaintGameFrame(painter, taken_, world_, pictures_, region, frame_.size());
            status_.Paint(painter, pictures_, region);
        }
        benchmark::DoNotOptimize(frame_.constBits());
    }

private:
    const World& world_;
    const SceneMotion& motion_;
    QImage frame_;
    PictureCache pictures_;
    StatusOverlay status_;
    SceneFrame taken_;
};

// A whole picture of the busiest battle, halfway between two ticks: taken whole and painted whole,
// on a screen of the arguments' size.
void BM_PaintFrame(benchmark::State& state) {
    const BattleSize size{MaxSpawnsPerLevel, 1000, 1000, false};
    const QSize frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Battle battle(size);
    SceneMotion motion;
    TickSeen(battle, motion);
    motion.SetProgress(0.5);
    BattleOnScreen screen(battle, motion, frame);
    for (auto _ : state) {
        screen.Forget();
        screen.Paint(screen.Take());
    }
    state.SetLabel(Describe(size) + QString(", %1x%2, status and GAME OVER")
                                        .arg(frame.width())
                                        .arg(frame.height())
                                        .toStdString());
}

// The pictures of steady play at 60 a second: three a tick, each taken and painted where it
// changed, a tick before every third. The lasers and enemies of a busy moment all move.
void BM_PaintBetweenTicks(benchmark::State& state) {
    const BattleSize size{40, 30, 10, false};
    Battle battle(size);
    // The enemies rise as the slowest do, and the ship is out of the game, so that none rams it.
    for (int i = 1; i <= size.enemies; ++i)
        battle.world().Enemies(i).speed = 80;
    battle.world().Players(0).alive = battle.world().Players(0).inGame = false;
    SceneMotion motion;
    BattleOnScreen screen(battle, motion);
    int picture = 0;
    long long pixels = 0;
    for (auto _ : state) {
        if (picture % 3 == 0) {
            state.PauseTiming();
            if (picture % (3 * TicksBetweenRewinds) == 0) {
                battle.Rewind();
                battle.RewindEnemies();
            }
            TickSeen(battle, motion);
            state.ResumeTiming();
        }
        motion.SetProgress((picture % 3) / 3.0);
        ++picture;
        const QRegion changed = screen.Take();
        screen.Paint(changed);
        for (const QRect& box : changed)
            pixels += static_cast<long long>(box.width()) * box.height();
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(pixels) / picture);
    state.SetLabel(Describe(size) + ", 1920x1080");
}

// A kill changes the kills in the corner: the corner is laid out and drawn again, and repainted
// with the scene under it.
void BM_PaintStatusChange(benchmark::State& state) {
    const BattleSize size{MaxSpawnsPerLevel, 1000, 1000, false};
    Battle battle(size);
    World& world = battle.world();
    const SceneMotion still;
    BattleOnScreen screen(battle, still);
    for (auto _ : state) {
        world.KillCount = static_cast<int16_t>(world.KillCount % 1000 + 1);
        screen.Paint(screen.Show(StatusOf(world)));
    }
    state.SetLabel(Describe(size) + ", 1920x1080");
}

} // namespace

BENCHMARK(BM_TickHeavy);
BENCHMARK(BM_TickWorstCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickStackedColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearLevel);
BENCHMARK(BM_ClearLevelEmpty);
BENCHMARK(BM_PaintFrame)
    ->Args({FrameWidth, FrameHeight})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintBetweenTicks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintStatusChange)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Pixmaps need a GUI application, which needs no display when painting offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
