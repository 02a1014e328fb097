#include "Fakes.h"
#include "PlacedEnemy.h"
#include "core/Combat.h"
#include "core/Enemy.h"
#include "core/GameStart.h"
#include "core/Tick.h"
#include "level/LevelFlow.h"
#include "world/GameOdds.h"

#include <QtTest>

namespace {

// A single-player game in level 1 of a data file without instructions: one enemy kind, and a
// spawn table drawn at 0.5 gives every enemy speed 105 and x = max_x / 2. Later draws are each
// test's own.
struct Playing : TestGame {
    Playing() {
        world.Mode = GameMode{false, false, false};
        Begin(0.5);
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i)
            GameTick(game);
    }
    Sprite& EnemySprite(int slot) { return world.Enemies(slot).image.get(); }
};

// Player 0's ship spanning 3000 to 3900 across and 5000 to 5990 down. Every draw of the tick is
// 0: no chatter, no fire, and a hit that sways the ship, so a swaying ship is a ship that was hit.
struct ShipAtRest : Playing {
    ShipAtRest() {
        Sprite& ship = world.sprites.Unit(0);
        ship.Left = 3000;
        ship.Top = 5000;
        random.otherwise = FirstDrawForFace(SwayOutcome, HitOutcomeSides);
    }
    bool HitInOneTick() {
        Ticks(1);
        return world.Players(0).alive && world.Players(0).swaying;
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
        QCOMPARE(p.EnemySprite(1).Left, float(std::floor(0.5 * p.world.play.max_x)));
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
        p.world.play.TickCount = static_cast<int16_t>(tickCount);
        p.random.otherwise = 0.5; // the level's spawn table
        StartLevel(p.game);       // as after an interlude: the count is not reset
        p.Ticks(ticksToFirstSpawn - 1);
        QCOMPARE(p.world.SpawnCount, int16_t(0));
        p.Ticks(1);
        QCOMPARE(p.world.SpawnCount, int16_t(1));
    }

    void spawningStopsAfterFiveHundred() {
        Playing p;
        p.world.SpawnCount = 499;
        p.world.play.TickCount = 10;
        p.Ticks(1);
        QCOMPARE(p.world.SpawnCount, int16_t(500));
        p.world.play.TickCount = 10;
        p.Ticks(1);
        QCOMPARE(p.world.SpawnCount, int16_t(500));
    }

    void enemyLeavingTheTopIsDoneAndRetired() {
        Playing p;
        PlaceEnemy(p.world, PlacedEnemy().Slot(1).Left(0).Top(50).Speed(100));
        PlaceEnemy(p.world, PlacedEnemy().Slot(2).Left(5000).Top(8000));
        PlaceEnemy(p.world, PlacedEnemy().Slot(3).Left(9000).Top(8000));
        p.random.script = {0.5}; // enemy 1 passes over the ship: its chatter roll
        p.Ticks(1);
        QVERIFY(!p.EnemySprite(1).Visible);
        QVERIFY(p.world.Enemies(1).done && !p.world.Enemies(1).shown);
        p.world.play.TickCount = 10; // next tick is a beat
        p.Ticks(1);
        QCOMPARE(p.world.FirstLiveEnemy, int16_t(2));
        QVERIFY(!p.world.sprites.picEnemy1.IsLoaded(1));
    }

    void retirementMovesOnlyOverAnUnbrokenRun() {
        Playing p;
        for (int slot = 1; slot <= 4; ++slot)
            PlaceEnemy(p.world, PlacedEnemy().Slot(slot).Left(1000.f * slot).Top(8000));
        p.world.Enemies(2).done = true;
        p.world.Enemies(3).done = true;
        p.world.Enemies(3).exploded = true;
        p.world.sprites.img_enExpl.Load(3);
        p.world.play.TickCount = 10;
        p.Ticks(1);
        QCOMPARE(p.world.FirstLiveEnemy, int16_t(1)); // slot 1 still flies
        QVERIFY(p.world.sprites.picEnemy1.IsLoaded(2));
        p.world.Enemies(1).done = true;
        p.world.play.TickCount = 10;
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
        p.world.play.SwayBaseX(0) = 0;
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

    void laserOverlappingTwoEnemiesHitsBoth() {
        Playing p;
        PlaceEnemy(p.world, PlacedEnemy().Slot(1).Left(1000).Top(8000).HitPoints(2));
        // The second overlaps the first.
        PlaceEnemy(p.world, PlacedEnemy().Slot(2).Left(1000).Top(8500).HitPoints(2));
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
        PlaceEnemy(p.world, PlacedEnemy().Slot(1).Left(1000).Top(8000).HitPoints(1));
        p.world.SpawnCount = 3;
        SpawnPlayerLaser(p.world, 1300, 8200);
        p.random.script = {0.0}; // the remark roll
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

    // An explosion bursts and fades: it starts at its first frame, shows every frame in order, one
    // tick after another, and the last before it goes.
    void explosionsBurstAndFadeFrameByFrame_data() {
        QTest::addColumn<bool>("ship");
        QTest::newRow("an enemy") << false;
        QTest::newRow("a ship") << true;
    }
    void explosionsBurstAndFadeFrameByFrame() {
        QFETCH(bool, ship);
        Playing p;
        p.random.otherwise = 0.99; // no remark, the last death cry
        p.world.Players(0).lives = 3;
        PlaceEnemy(p.world, PlacedEnemy().Slot(1).Left(1000).Top(8000).HitPoints(1));
        p.world.SpawnCount = 3;
        if (ship)
            KillPlayer(p.game, 0);
        else
            DestroyEnemy(p.game, 1);
        const Sprite& explosion =
            ship ? p.world.sprites.img_plExpl(0) : p.world.sprites.img_enExpl(1);
        std::vector<int> frames;
        while (explosion.Visible && frames.size() < 20) {
            frames.push_back(explosion.look);
            p.Ticks(1);
        }
        QCOMPARE(int(frames.size()), ExplosionTicks);
        QCOMPARE(frames.front(), 0);
        QCOMPARE(frames.back(), ExplosionFrames - 1);
        for (size_t t = 1; t < frames.size(); ++t)
            QVERIFY2(frames[t] == frames[t - 1] || frames[t] == frames[t - 1] + 1,
                     "frames follow one another");
    }

    void enemyLaserHitsAShipOnEveryTickItOverlaps() {
        Playing p;
        p.world.Players(0).lives = 5;
        p.random.script = {0.3, 0.0};        // the first hit sways the ship; the death cry roll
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
        t.Begin(0.5);
        t.random.otherwise = 0;               // the remark rolls of the kills
        for (int slot = 1; slot <= 3; ++slot) // all above the laser's bottom edge at 8590
            PlaceEnemy(t.world, PlacedEnemy()
                                    .Slot(slot)
                                    .Left(enemyLeft)
                                    .Top(8000.f + slot * 100)
                                    .HitPoints(hitPoints[slot - 1]));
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
        // Centre 835 lies across the ship.
        PlaceEnemy(p.world, PlacedEnemy().Slot(1).Left(360 + 100).Top(700));
        p.world.SpawnCount = 3;
        p.random.script = {0.5, 0.0}; // the enemy's chatter roll, then the death cry roll
        p.Ticks(1);
        QVERIFY(!p.world.Players(0).alive);
        QVERIFY(p.world.Enemies(1).alive); // ramming does not harm the enemy
    }

    // A ram needs the enemy's box to overlap the ship's from above and below and its centre to
    // lie strictly across the ship. The ship spans 3000 to 3900 across and 5000 to 5990 down; a
    // kind-0 enemy is 750 wide (its centre is Left + 375) and 990 high. The rule compares twips,
    // so each edge has a row touching it (no ram) and a row one twip in (a ram).
    void enemyRamsOnlyInsideEveryEdgeOfTheShip_data() {
        QTest::addColumn<float>("enemyLeft");
        QTest::addColumn<float>("enemyTop");
        QTest::addColumn<bool>("rams");
        const float across = 3075, level = 5400; // centre 3450; overlapping the ship's middle
        QTest::newRow("centre on the left edge") << 2625.f << level << false;
        QTest::newRow("centre one in from the left edge") << 2626.f << level << true;
        QTest::newRow("centre on the right edge") << 3525.f << level << false;
        QTest::newRow("centre one in from the right edge") << 3524.f << level << true;
        QTest::newRow("bottom on the ship's top") << across << 4010.f << false;
        QTest::newRow("bottom one past the ship's top") << across << 4011.f << true;
        QTest::newRow("top on the ship's bottom") << across << 5990.f << false;
        QTest::newRow("top one above the ship's bottom") << across << 5989.f << true;
    }
    void enemyRamsOnlyInsideEveryEdgeOfTheShip() {
        QFETCH(float, enemyLeft);
        QFETCH(float, enemyTop);
        QFETCH(bool, rams);
        ShipAtRest p;
        PlaceEnemy(p.world, PlacedEnemy().Slot(1).Left(enemyLeft).Top(enemyTop));
        p.world.SpawnCount = 3;
        QCOMPARE(p.HitInOneTick(), rams);
    }

    // An enemy laser (75 wide) hits a ship when it lies strictly inside the ship's sides and its
    // top is above the ship's bottom. It has no top edge: a laser already past the ship's top
    // still hits, for as long as it flies. The ship spans 3000 to 3900 across and 5000 to 5990.
    void enemyLaserHitsOnlyInsideTheShipsEdges_data() {
        QTest::addColumn<int>("laserLeft");
        QTest::addColumn<int>("laserTop");
        QTest::addColumn<bool>("hits");
        const int across = 3400, level = 5500;
        QTest::newRow("on the left edge") << 3000 << level << false;
        QTest::newRow("one in from the left edge") << 3001 << level << true;
        QTest::newRow("right side on the right edge") << 3825 << level << false;
        QTest::newRow("right side one in from the right edge") << 3824 << level << true;
        QTest::newRow("top on the ship's bottom") << across << 5990 << false;
        QTest::newRow("top one above the ship's bottom") << across << 5989 << true;
        QTest::newRow("bottom on the ship's top") << across << 4610 << true;
        QTest::newRow("wholly past the ship's top") << across << 3000 << true;
    }
    void enemyLaserHitsOnlyInsideTheShipsEdges() {
        QFETCH(int, laserLeft);
        QFETCH(int, laserTop);
        QFETCH(bool, hits);
        ShipAtRest p;
        SpawnEnemyLaser(p.world, static_cast<int16_t>(laserLeft), static_cast<int16_t>(laserTop));
        QCOMPARE(p.HitInOneTick(), hits);
        QVERIFY(p.world.Lasers(1).active); // hit or not, it flies on
    }

    // A death by the lives left: the ship slides back in from above after 25 ticks while lives
    // last; otherwise it stays where it died, hidden on its last life, and leaves the game.
    void deathAndRespawnByLivesLeft_data() {
        QTest::addColumn<int>("lives");
        QTest::addColumn<float>("topAfterDeath");
        QTest::addColumn<bool>("shownAfterDeath");
        QTest::addColumn<bool>("backInPlay");
        QTest::newRow("three lives") << 3 << -800.f << true << true;
        QTest::newRow("the last life") << 1 << 200.f << false << false;
        QTest::newRow("no lives left") << 0 << -800.f << true << false;
    }
    void deathAndRespawnByLivesLeft() {
        QFETCH(int, lives);
        QFETCH(float, topAfterDeath);
        QFETCH(bool, shownAfterDeath);
        QFETCH(bool, backInPlay);
        Playing p;
        p.world.Players(0).lives = static_cast<int16_t>(lives);
        p.random.script = {0.0}; // the death cry roll
        KillPlayer(p.game, 0);
        const Sprite& ship = p.world.sprites.Unit(0);
        QCOMPARE(int(p.world.Players(0).lives), lives - 1);
        QCOMPARE(ship.Top, topAfterDeath);
        QCOMPARE(ship.Visible, shownAfterDeath);
        QVERIFY(p.world.sprites.img_plExpl(0).Visible);
        p.Ticks(10);
        QVERIFY(!p.world.sprites.img_plExpl(0).Visible);
        p.Ticks(14);
        QVERIFY(!p.world.Players(0).alive && p.world.Players(0).inGame);
        p.Ticks(1);
        QCOMPARE(p.world.Players(0).alive, backInPlay);
        QCOMPARE(p.world.Players(0).inGame, backInPlay);
        QCOMPARE(ship.Top, backInPlay ? 200.f : topAfterDeath);
    }

    // An enemy over a live ship rolls for chatter, then, only while enemies fire, rolls 1 in 10
    // to fire; a 5 fires from its top edge.
    void enemyOverAShipRollsForChatterAndFire_data() {
        QTest::addColumn<bool>("enemiesFire");
        QTest::addColumn<float>("enemyLeft");
        QTest::addColumn<double>("fireRoll");
        QTest::addColumn<int>("draws");
        QTest::addColumn<bool>("fires");
        const double fire = DrawForFace(EnemyFireFace, EnemyFireSides);
        const double below = DrawForFace(EnemyFireFace - 1, EnemyFireSides);
        const double above = DrawForFace(EnemyFireFace + 1, EnemyFireSides);
        QTest::newRow("fires on a 5") << true << 400.f << fire << 2 << true;
        QTest::newRow("holds fire on a 4") << true << 400.f << below << 2 << false;
        QTest::newRow("holds fire on a 6") << true << 400.f << above << 2 << false;
        QTest::newRow("no fire roll while enemies hold fire")
            << false << 400.f << fire << 1 << false;
        QTest::newRow("not over the ship: no rolls") << true << 5000.f << fire << 0 << false;
        // Both edges of the firing face of a roll of 10.
        QTest::newRow("fires on the first 5")
            << true << 400.f << FirstDrawForFace(5, 10) << 2 << true;
        QTest::newRow("fires on the last 5")
            << true << 400.f << LastDrawForFace(5, 10) << 2 << true;
        QTest::newRow("holds fire on the last 4")
            << true << 400.f << LastDrawForFace(4, 10) << 2 << false;
        QTest::newRow("holds fire on the first 6")
            << true << 400.f << FirstDrawForFace(6, 10) << 2 << false;
    }
    void enemyOverAShipRollsForChatterAndFire() {
        QFETCH(bool, enemiesFire);
        QFETCH(float, enemyLeft);
        QFETCH(double, fireRoll);
        QFETCH(int, draws);
        QFETCH(bool, fires);
        Playing p;
        p.world.EnemiesFire = enemiesFire;
        // Centre at enemyLeft + 375; the ship spans 360 to 1260.
        PlaceEnemy(p.world, PlacedEnemy().Slot(1).Left(enemyLeft).Top(9000));
        p.world.SpawnCount = 3;
        p.random.script = {0.5, fireRoll}; // the chatter roll comes first
        p.random.draws = 0;
        p.Ticks(1);
        QCOMPARE(p.random.draws, draws);
        QCOMPARE(p.world.sprites.img_enLaser.IsLoaded(1), fires);
        if (fires) {
            QCOMPARE(p.world.sprites.img_enLaser(1).Left, enemyLeft + 375);
            QCOMPARE(p.world.sprites.img_enLaser(1).Top, 9000.f - 400); // fired, then flew once
        }
    }

    void spawnBeatTakesEachEnemyFromItsOwnEntry() {
        Playing p;
        const SpawnRec entries[] = {{}, {0, 1000, 80}, {1, 7000, 99}, {4, 20000, 129}};
        for (int n = 1; n <= 3; ++n)
            p.world.SpawnTable(n) = entries[n];
        p.Ticks(33);
        for (int n = 1; n <= 3; ++n) {
            const EnemyRec& enemy = p.world.Enemies(n);
            QCOMPARE(enemy.kind, entries[n].kind);
            QCOMPARE(enemy.image.pool, &p.world.sprites.EnemyPool(entries[n].kind));
            QCOMPARE(enemy.image->Left, float(entries[n].x));
            QCOMPARE(enemy.speed, entries[n].speed);
            QCOMPARE(enemy.image->Top, ScreenHeight - entries[n].speed); // moved once
        }
    }

    // A level's spawn of a kind without a pool, in a slot an earlier level used: the spawn fails,
    // the old record's sprite stays gone, and the next beat spawns as usual.
    void failedSpawnInALeftOverSlotLeavesItWithoutASprite() {
        Playing p;
        p.world.SpawnCount = 1;
        SpawnEnemy(p.world, p.world.Enemies(1), 3); // level 1's enemy in slot 1
        ClearLevel(p.world);
        p.world.SpawnCount = 0;
        p.world.SpawnTable(1).kind = 7;
        p.world.SpawnTable(2).kind = 0;
        p.Ticks(11);
        QCOMPARE(p.world.SpawnCount, int16_t(1));
        for (int kind = 0; kind < EnemyKindCount; ++kind)
            QVERIFY(!p.world.sprites.EnemyPool(kind).IsLoaded(1));
        QVERIFY(p.world.Enemies(1).image.Find() == nullptr);
        QCOMPARE(p.world.Enemies(1).speed, p.world.SpawnTable(1).speed);
        p.Ticks(11);
        QCOMPARE(p.world.SpawnCount, int16_t(2));
        QVERIFY(p.world.sprites.picEnemy1.IsLoaded(2));
    }

    void retirementRunsToTheLastSlotAndStops() {
        Playing p;
        PlaceEnemy(p.world, PlacedEnemy().Slot(499).Left(1000).Top(9000));
        PlaceEnemy(p.world, PlacedEnemy().Slot(500).Left(3000).Top(9000));
        p.world.Enemies(499).done = p.world.Enemies(500).done = true;
        p.world.FirstLiveEnemy = 499;
        p.world.play.TickCount = 10;
        p.Ticks(1);
        QCOMPARE(p.world.FirstLiveEnemy, int16_t(501));
        QVERIFY(!p.world.sprites.picEnemy1.IsLoaded(499));
        QVERIFY(!p.world.sprites.picEnemy1.IsLoaded(500));
        SpawnPlayerLaser(p.world, 1300, 8200);
        p.Ticks(12); // beats and passes over no enemy at all
        QCOMPARE(p.world.SpawnCount, int16_t(500));
        QCOMPARE(p.world.KillCount, int16_t(0));
    }

    // Enemies rise from the screen's bottom edge and come into view below the game window's
    // own bottom edge, which differ when the window is smaller than the screen.
    void enemiesComeIntoViewAtTheWindowsBottomEdge_data() {
        QTest::addColumn<float>("top");
        QTest::addColumn<bool>("inView");
        QTest::newRow("still below the window") << 12100.f << false;
        QTest::newRow("just inside the window") << 12099.f << true;
    }
    void enemiesComeIntoViewAtTheWindowsBottomEdge() {
        QFETCH(float, top);
        QFETCH(bool, inView);
        Playing p;
        p.wndMain.height = 12000;
        EnemyRec& enemy = PlaceEnemy(p.world, PlacedEnemy().Slot(1).Left(9000).Top(top));
        enemy.speed = 100;
        enemy.shown = enemy.alive = false;
        p.EnemySprite(1).Visible = false;
        p.world.SpawnCount = 3;
        p.world.play.TickCount = 10;
        p.Ticks(1); // a beat: enemy 4 is spawned at the screen's bottom edge
        QCOMPARE(p.EnemySprite(4).Top, ScreenHeight - p.world.Enemies(4).speed);
        QCOMPARE(p.EnemySprite(1).Visible, inView);
        QCOMPARE(enemy.shown, inView);
    }
};

QTEST_GUILESS_MAIN(TickTest)
#include "tst_tick.moc"
