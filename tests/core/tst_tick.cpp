#include "Fakes.h"
#include "core/Combat.h"
#include "core/Enemy.h"
#include "core/GameStart.h"
#include "core/Tick.h"
#include "level/LevelFlow.h"

#include <QtTest>

namespace {

// A single-player game in level 1 of a data file without instructions: one enemy kind, the
// scripted random source at 0.5 gives every enemy speed 105 and x = max_x / 2.
struct Playing : TestGame {
    Playing() {
        world.Mode = GameMode{false, false, false};
        StartGame(game);
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i)
            GameTick(game);
    }
    Sprite& EnemySprite(int slot) { return world.Enemies(slot).image.get(); }

    // Puts enemy `slot` of kind 0 in view at this place, not moving.
    EnemyRec& PlaceEnemy(int slot, float left, float top, int16_t hitPoints = 1) {
        world.SpawnCount = static_cast<int16_t>(std::max<int>(world.SpawnCount, slot));
        world.sprites.picEnemy1.Load(slot);
        EnemyRec& enemy = world.Enemies(slot);
        enemy = EnemyRec{0,    hitPoints, true,
                         true, false,     false,
                         0,    0,         SpriteRef{&world.sprites.picEnemy1, slot}};
        Sprite& sprite = EnemySprite(slot);
        sprite.Left = left;
        sprite.Top = top;
        sprite.Visible = true;
        return enemy;
    }
};

constexpr float ScreenHeight = 16200;

} // namespace

// The tick: the spawn beat, enemies coming into view and leaving, retirement, sway and respawn.
class TickTest : public QObject {
    Q_OBJECT
private slots:
    void everyEleventhTickSpawnsAndTheThirdStartsTheMarch() {
        Playing p;
        p.Ticks(10);
        QCOMPARE(p.world.SpawnCount, int16_t(0));
        p.Ticks(1);
        QCOMPARE(p.world.SpawnCount, int16_t(1));
        QCOMPARE(p.EnemySprite(1).Top, ScreenHeight);
        QCOMPARE(p.EnemySprite(1).Left, float(std::floor(0.5 * p.world.main.max_x)));
        QVERIFY(!p.EnemySprite(1).Visible);
        p.Ticks(11);
        QCOMPARE(p.world.SpawnCount, int16_t(2));
        p.Ticks(10);
        QCOMPARE(p.EnemySprite(1).Top, ScreenHeight); // still waiting at the bottom edge
        p.Ticks(1);                                   // the 33rd tick
        QCOMPARE(p.world.SpawnCount, int16_t(3));
        for (int slot = 1; slot <= 3; ++slot) {
            QCOMPARE(p.EnemySprite(slot).Top, ScreenHeight - 105);
            QVERIFY(p.EnemySprite(slot).Visible); // in view on the first pass after moving
            QVERIFY(p.world.Enemies(slot).alive && p.world.Enemies(slot).shown);
        }
    }

    void laterLevelsBeatWhereTheCountStands_data() {
        QTest::addColumn<int>("tickCount");
        QTest::addColumn<int>("ticksToFirstSpawn");
        QTest::newRow("count left at 10") << 10 << 1;
        QTest::newRow("count left at 0") << 0 << 11;
    }
    void laterLevelsBeatWhereTheCountStands() {
        QFETCH(int, tickCount);
        QFETCH(int, ticksToFirstSpawn);
        Playing p;
        p.world.main.TickCount = static_cast<int16_t>(tickCount);
        StartLevel(p.game); // as after an interlude: the count is not reset
        p.Ticks(ticksToFirstSpawn - 1);
        QCOMPARE(p.world.SpawnCount, int16_t(0));
        p.Ticks(1);
        QCOMPARE(p.world.SpawnCount, int16_t(1));
    }

    void spawningStopsAfterFiveHundred() {
        Playing p;
        p.world.SpawnCount = 499;
        p.world.main.TickCount = 10;
        p.Ticks(1);
        QCOMPARE(p.world.SpawnCount, int16_t(500));
        p.world.main.TickCount = 10;
        p.Ticks(1);
        QCOMPARE(p.world.SpawnCount, int16_t(500));
    }

    void enemyLeavingTheTopIsDoneAndRetired() {
        Playing p;
        p.PlaceEnemy(1, 0, 50).speed = 100;
        p.PlaceEnemy(2, 5000, 8000);
        p.PlaceEnemy(3, 9000, 8000);
        p.Ticks(1);
        QVERIFY(!p.EnemySprite(1).Visible);
        QVERIFY(p.world.Enemies(1).done && !p.world.Enemies(1).shown);
        p.world.main.TickCount = 10; // next tick is a beat
        p.Ticks(1);
        QCOMPARE(p.world.FirstLiveEnemy, int16_t(2));
        QVERIFY(!p.world.sprites.picEnemy1.IsLoaded(1));
    }

    void retirementMovesOnlyOverAnUnbrokenRun() {
        Playing p;
        for (int slot = 1; slot <= 4; ++slot)
            p.PlaceEnemy(slot, 1000.f * slot, 8000);
        p.world.Enemies(2).done = true;
        p.world.Enemies(3).done = true;
        p.world.Enemies(3).exploded = true;
        p.world.sprites.img_enExpl.Load(3);
        p.world.main.TickCount = 10;
        p.Ticks(1);
        QCOMPARE(p.world.FirstLiveEnemy, int16_t(1)); // slot 1 still flies
        QVERIFY(p.world.sprites.picEnemy1.IsLoaded(2));
        p.world.Enemies(1).done = true;
        p.world.main.TickCount = 10;
        p.Ticks(1);
        QCOMPARE(p.world.FirstLiveEnemy, int16_t(4));
        for (int slot = 1; slot <= 3; ++slot)
            QVERIFY(!p.world.sprites.picEnemy1.IsLoaded(slot));
        QVERIFY(!p.world.sprites.img_enExpl.IsLoaded(3));
        QVERIFY(p.world.sprites.picEnemy1.IsLoaded(4));
    }

    void enemyWithoutSpriteIsCountedDoneAfterTenPasses() {
        Playing p;
        p.world.SpawnCount = 3;
        p.world.FirstLiveEnemy = 3;
        p.world.Enemies(3) = EnemyRec{}; // a kind without a pool left it without a sprite
        p.Ticks(9);
        QVERIFY(!p.world.Enemies(3).done);
        p.Ticks(1);
        QVERIFY(p.world.Enemies(3).done);
    }

    void swayReachesTheTopAndRestsAtTheReset() {
        Playing p;
        p.world.Players(0).swaying = true;
        p.world.Players(0).swayPhase = 0;
        p.world.main.SwayBaseX(0) = 0;
        const Sprite& ship = p.world.sprites.Unit(0);
        p.Ticks(17); // phases 0 .. 1.6
        QCOMPARE(ship.Left, 899.f);
        p.Ticks(15); // phase 3.1: the last tick before the reset
        QCOMPARE(ship.Left, 37.f);
        p.Ticks(1); // the reset tick leaves the ship where it was
        QCOMPARE(ship.Left, 37.f);
        QCOMPARE(p.world.Players(0).swayPhase, 0.f);
        p.Ticks(1);
        QCOMPARE(ship.Left, 0.f);
    }

    void soundBusyTimeRunsDownAndStops() {
        Playing p;
        p.world.sound.SoundBusyMs = 120;
        const int16_t expected[] = {70, 20, -30, -30};
        for (int16_t value : expected) {
            p.Ticks(1);
            QCOMPARE(p.world.sound.SoundBusyMs, value);
        }
    }

    void deadShipSlidesBackInAfterTwentyFiveTicks() {
        Playing p;
        p.world.Players(0).lives = 3;
        KillPlayer(p.game, 0);
        QCOMPARE(p.world.sprites.Unit(0).Top, -800.f);
        QVERIFY(p.world.sprites.img_plExpl(0).Visible);
        p.Ticks(10);
        QVERIFY(!p.world.sprites.img_plExpl(0).Visible);
        p.Ticks(14);
        QVERIFY(!p.world.Players(0).alive);
        p.Ticks(1);
        QCOMPARE(p.world.sprites.Unit(0).Top, 200.f);
        QVERIFY(p.world.Players(0).alive);
        QCOMPARE(p.world.Players(0).lives, int16_t(2));
    }

    void lastLifeHidesTheShipAndLeavesTheGame() {
        Playing p;
        p.world.Players(0).lives = 1;
        KillPlayer(p.game, 0);
        QVERIFY(!p.world.sprites.Unit(0).Visible);
        QCOMPARE(p.world.sprites.Unit(0).Top, 200.f);
        p.Ticks(24);
        QVERIFY(p.world.Players(0).inGame);
        p.Ticks(1);
        QVERIFY(!p.world.Players(0).inGame && !p.world.Players(0).alive);
    }

    void laserOverlappingTwoEnemiesHitsBoth() {
        Playing p;
        p.PlaceEnemy(1, 1000, 8000, 2);
        p.PlaceEnemy(2, 1000, 8500, 2); // overlaps the first
        SpawnPlayerLaser(p.world, 1300, 8200);
        p.Ticks(1);
        QCOMPARE(p.world.Enemies(1).hitPoints, int16_t(1));
        QCOMPARE(p.world.Enemies(2).hitPoints, int16_t(1));
        QVERIFY(!p.world.Lasers(1).active);
        QVERIFY(!p.world.sprites.img_plLaser(1).Visible);
        QVERIFY(p.world.sprites.img_plLaser.IsLoaded(1)); // stays loaded until the level is cleared
    }

    void wideEnemyIsHitWhereverAcrossItTheLaserFlies_data() {
        QTest::addColumn<float>("laserLeft");
        QTest::addColumn<float>("laserTop");
        QTest::addColumn<int>("hitPoints");
        QTest::newRow("near its left edge") << 1700.f << 8200.f << 7;
        QTest::newRow("near its right edge") << 3149.f << 8200.f << 7;
        QTest::newRow("sticking out past its right edge") << 3150.f << 8200.f << 8;
        QTest::newRow("on its left edge") << 1650.f << 8200.f << 8;
        // The laser is 390 high; the enemy's top is at 8000.
        QTest::newRow("just reaching its top") << 2000.f << 7611.f << 7;
        QTest::newRow("ending on its top") << 2000.f << 7610.f << 8;
    }
    void wideEnemyIsHitWhereverAcrossItTheLaserFlies() {
        QFETCH(float, laserLeft);
        QFETCH(float, laserTop);
        QFETCH(int, hitPoints);
        Playing p;
        p.world.SpawnCount = 1;
        p.world.EnemyHitPoints(4) = 8;
        SpawnEnemy(p.world, p.world.Enemies(1), 4); // 1575 twips wide, across several columns
        Sprite& enemy = p.EnemySprite(1);
        enemy.Left = 1650;
        enemy.Top = 8000;
        enemy.Visible = true;
        SpawnPlayerLaser(p.world, static_cast<int16_t>(laserLeft), static_cast<int16_t>(laserTop));
        p.Ticks(1);
        QCOMPARE(p.world.Enemies(1).hitPoints, int16_t(hitPoints));
    }

    void lastHitPointDestroysAndTheExplosionEndsTenTicksLater() {
        Playing p;
        p.PlaceEnemy(1, 1000, 8000, 1);
        p.world.SpawnCount = 3;
        SpawnPlayerLaser(p.world, 1300, 8200);
        p.Ticks(1);
        QCOMPARE(p.world.KillCount, int16_t(1));
        QVERIFY(!p.EnemySprite(1).Visible);
        QVERIFY(p.world.Enemies(1).exploded && !p.world.Enemies(1).alive);
        const Sprite& explosion = p.world.sprites.img_enExpl(1);
        QVERIFY(explosion.Visible);
        QCOMPARE(explosion.Left, 1000.f - 375);
        QCOMPARE(explosion.Top, 8000.f - 495);
        p.Ticks(10);
        QVERIFY(!explosion.Visible);
        QVERIFY(p.world.Enemies(1).done);
    }

    void enemyLaserHitsAShipOnEveryTickItOverlaps() {
        Playing p;
        p.world.Players(0).lives = 5;
        p.random.script = {0.3};             // the first hit starts the ship swaying
        SpawnEnemyLaser(p.world, 400, 1000); // below the ship, inside its width
        p.Ticks(1);
        QVERIFY(p.world.Players(0).alive && p.world.Players(0).swaying);
        QVERIFY(p.world.Lasers(1).active);
        QCOMPARE(p.world.sprites.img_enLaser(1).Top, 600.f);
        p.Ticks(1); // the same laser hits the swaying ship again
        QVERIFY(!p.world.Players(0).alive);
    }

    // One laser through a column of enemies: each loses one hit point, also after a kill in
    // the middle of the column, and kills are counted once.
    void laserThroughAColumnHitsEachEnemyOnce_data() {
        QTest::addColumn<QList<int>>("hitPoints");
        QTest::addColumn<float>("enemyLeft");
        QTest::addColumn<int>("kills");
        QTest::newRow("all destroyed") << QList<int>{1, 1, 1} << 1000.f << 3;
        QTest::newRow("middle one destroyed") << QList<int>{2, 1, 2} << 1000.f << 1;
        QTest::newRow("outer ones destroyed") << QList<int>{1, 2, 1} << 1000.f << 2;
        QTest::newRow("past the right edge") << QList<int>{1, 2, 1} << 28500.f << 2;
        QTest::newRow("past the left edge") << QList<int>{1, 2, 1} << -500.f << 2;
    }
    void laserThroughAColumnHitsEachEnemyOnce() {
        QFETCH(QList<int>, hitPoints);
        QFETCH(float, enemyLeft);
        QFETCH(int, kills);
        TestGame t;
        // A kill instruction that changes something without ending the level.
        t.WriteGameFile(GameFileBytes({{KillSet(1, 13, 1)}}));
        StartGame(t.game);
        for (int slot = 1; slot <= 3; ++slot) {
            t.world.sprites.picEnemy1.Load(slot);
            t.world.Enemies(slot) =
                EnemyRec{0, static_cast<int16_t>(hitPoints[slot - 1]),  true, true, false, false, 0,
                         0, SpriteRef{&t.world.sprites.picEnemy1, slot}};
            Sprite& e = t.world.sprites.picEnemy1(slot);
            e.Left = enemyLeft;
            e.Top = 8000.f + slot * 100; // all above the laser's bottom edge at 8590
            e.Visible = true;
        }
        t.world.SpawnCount = 3;
        SpawnPlayerLaser(t.world, static_cast<int32_t>(enemyLeft) + 300, 8200);
        GameTick(t.game);
        for (int slot = 1; slot <= 3; ++slot)
            QCOMPARE(int(t.world.Enemies(slot).hitPoints), hitPoints[slot - 1] - 1);
        QCOMPARE(int(t.world.KillCount), kills);
        QVERIFY(t.world.EnemiesFire); // the kill instruction ran
    }

    void lasersLeavingTheScreenAreUnloaded() {
        Playing p;
        SpawnPlayerLaser(p.world, 100, 16201);
        SpawnEnemyLaser(p.world, 100, -1);
        p.Ticks(1);
        QVERIFY(!p.world.Lasers(1).active && !p.world.Lasers(2).active);
        QVERIFY(!p.world.sprites.img_plLaser.IsLoaded(1));
        QVERIFY(!p.world.sprites.img_enLaser.IsLoaded(2));
    }

    void enemyRamsAShipItTouches() {
        Playing p;
        p.world.Players(0).swaying = true;
        p.world.Players(0).lives = 2;
        p.PlaceEnemy(1, 360 + 100, 700).speed = 0; // centre 835 lies across the ship
        p.world.SpawnCount = 3;
        p.Ticks(1);
        QVERIFY(!p.world.Players(0).alive);
        QVERIFY(p.world.Enemies(1).alive); // ramming does not harm the enemy
    }
};

QTEST_GUILESS_MAIN(TickTest)
#include "tst_tick.moc"
