#include "Fakes.h"
#include "PlacedEnemy.h"
#include "core/Combat.h"
#include "core/Enemy.h"
#include "core/GameStart.h"
#include "core/Tick.h"
#include "world/Randomizer.h"

#include <QtTest>
#include <algorithm>

// The world's tables, the spawn table and the start of a game in each mode.
class GameStartTest : public QObject {
    Q_OBJECT

    static void SetMode(World& world, bool two, bool network, bool host) {
        world.Mode = GameMode{two, network, host};
    }

    // Every sprite pool as the window would paint it: its pictures and each loaded element.
    static QStringList Sprites(const World& world) {
        QStringList lines;
        for (const SpritePool* pool : world.sprites.scene.Pools()) {
            QStringList pictures;
            for (const std::string& picture : pool->Pictures())
                pictures << QString::fromStdString(picture);
            lines << QString::fromStdString(pool->Name()) + ": " + pictures.join(' ');
            std::vector<int> loaded = pool->LoadedIndices();
            std::sort(loaded.begin(), loaded.end());
            for (int i : loaded) {
                const Sprite& s = (*pool)(i);
                lines << QString("  %1: %2 %3 %4x%5 visible %6 z %7 look %8 placed %9")
                             .arg(i)
                             .arg(s.Left)
                             .arg(s.Top)
                             .arg(s.Width)
                             .arg(s.Height)
                             .arg(s.Visible)
                             .arg(s.z)
                             .arg(s.look)
                             .arg(s.placements);
            }
        }
        return lines;
    }

    // A game that leaves something in most tables and pools: an enemy in the second block of
    // its pool destroyed, a laser fired, a spawn beat, the ship moved.
    static void Play(TestGame& t) {
        t.random.otherwise = 0.5;
        StartGame(t.game);
        PlaceEnemy(t.world, PlacedEnemy().Slot(70).Kind(3).Top(9000));
        DestroyEnemy(t.game, 70);
        FireShot(t.game, ShipOf(0));
        for (int tick = 0; tick < SpawnBeatTicks; ++tick)
            GameTick(t.game);
        t.world.sprites.Unit(0).Left += 450;
    }

private slots:
    void tablesExistInFullFromTheStart() {
        TestGame t;
        QCOMPARE(t.world.Enemies(500).kind, int16_t(0));
        QCOMPARE(t.world.Lasers(16000).active, false);
        QVERIFY_THROWS_EXCEPTION(GameError, t.world.Enemies(501));
        QVERIFY_THROWS_EXCEPTION(GameError, t.world.Lasers(-1));
        QVERIFY(!t.world.sprites.Unit(1).Visible);
    }

    // The fuzz targets play thousands of games on one world, made new again in place between
    // them: a game on a reset world starts from what a new world holds and goes as on a new one.
    void resetWorldPlaysAsANewOne() {
        TestGame used;
        Play(used);
        QVERIFY(used.world.Enemies(70).exploded);
        QVERIFY(used.world.sprites.img_plLaser.LoadedIndices().size() > 1);
        TestGame reset(used.HandOn());
        TestGame fresh;
        QCOMPARE(Sprites(reset.world), Sprites(fresh.world));
        QCOMPARE(reset.world.Level, int16_t(0));
        QCOMPARE(reset.world.KillCount, int16_t(0));
        QCOMPARE(reset.world.play.LaserSlot, int16_t(0));
        QVERIFY(!reset.world.Enemies(70).exploded);
        QVERIFY(!reset.world.Enemies(70).image.pool);
        QVERIFY(!reset.world.Lasers(1).active);
        QCOMPARE(reset.world.LasersInUse.Last(), -1);
        QVERIFY(reset.world.sound.Sounds(1).path.empty());
        QCOMPARE(reset.world.sound.ForbiddenCodes.Count(), size_t(0));
        QCOMPARE(reset.world.scripts.InitScripts.Count(), size_t(0));

        Play(reset);
        Play(fresh);
        QCOMPARE(Sprites(reset.world), Sprites(fresh.world));
        QCOMPARE(reset.random.draws, fresh.random.draws);
        QCOMPARE(reset.world.KillCount, fresh.world.KillCount);
    }

    // Where a game on one computer finds them, both ships lie whole on the screen, in its top
    // half, side by side.
    void shipsStartWholeOnTheScreenAndApart() {
        TestGame t;
        t.random.otherwise = 0.5;
        SetMode(t.world, true, false, false);
        StartGame(t.game);
        const GameSprites& s = t.world.sprites;
        const auto area = [](const Sprite& sprite) {
            return QRectF(sprite.Left, sprite.Top, sprite.Width, sprite.Height);
        };
        const QRectF topHalf(0, 0, t.screen.Width(), t.screen.Height() / 2);
        for (int k = 0; k <= 1; ++k) {
            QVERIFY2(topHalf.contains(area(s.Unit(k))), qPrintable(QString::number(k)));
            QVERIFY(area(s.Unit(k)).isValid());
        }
        QVERIFY(!area(s.Unit(0)).intersects(area(s.Unit(1))));
    }

    void buildSpawnTableDrawsKindThenXThenSpeed() {
        TestGame t;
        t.world.EnemyKinds = 3;
        t.world.play.max_x = 27750;
        t.random.script = {0.7, 0.5, 0.999};
        t.random.otherwise = 0.0; // the other 500 entries
        BuildSpawnTable(t.world, t.random);
        const SpawnRec& first = t.world.SpawnTable(0);
        QCOMPARE(first.kind, int16_t(2));    // Int(0.7 x 3)
        QCOMPARE(first.x, int32_t(13875));   // Int(0.5 x 27750)
        QCOMPARE(first.speed, int16_t(129)); // Int(80 + 0.999 x 50)
        QCOMPARE(t.random.draws, 3 * EnemySlots);
    }

    void noEnemyKindsGivesKindZeroAndSpeedsStayInRange() {
        TestGame t;
        t.world.EnemyKinds = 0;
        t.world.play.max_x = 100;
        t.random.script = {0.99, 0.0, 0.0};
        t.random.otherwise = 0.9999999;
        BuildSpawnTable(t.world, t.random);
        for (int n = 0; n < EnemySlots; ++n) {
            QCOMPARE(t.world.SpawnTable(n).kind, int16_t(0));
            QVERIFY(t.world.SpawnTable(n).speed >= 80 && t.world.SpawnTable(n).speed <= 129);
        }
        QCOMPARE(t.world.SpawnTable(0).speed, int16_t(80));
        QCOMPARE(t.world.SpawnTable(1).speed, int16_t(129));
    }

    // Each kind spawns in its own pool, at its size, with its hit points.
    void spawnEnemyLoadsTheKindsPoolAtSpawnCount_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pool");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::addColumn<int>("hitPoints");
        QTest::newRow("kind 0") << 0 << "picEnemy1" << 750.f << 990.f << 1;
        QTest::newRow("kind 1") << 1 << "picEnemy2" << 1050.f << 915.f << 2;
        QTest::newRow("kind 2") << 2 << "picEnemy3" << 900.f << 990.f << 3;
        QTest::newRow("kind 3") << 3 << "picEnemy4" << 1575.f << 2235.f << 6;
        QTest::newRow("kind 4") << 4 << "picEnemy5" << 1575.f << 2235.f << 8;
    }
    void spawnEnemyLoadsTheKindsPoolAtSpawnCount() {
        QFETCH(int, kind);
        QFETCH(QString, pool);
        QFETCH(float, width);
        QFETCH(float, height);
        QFETCH(int, hitPoints);
        TestGame t;
        GameSprites& s = t.world.sprites;
        const SpritePool* pools[] = {&s.picEnemy1, &s.picEnemy2, &s.picEnemy3, &s.picEnemy4,
                                     &s.picEnemy5};
        InitEnemyHitPoints(t.world);
        t.world.SpawnCount = 7;
        EnemyRec& rec = t.world.Enemies(7);
        SpawnEnemy(t.world, rec, static_cast<int16_t>(kind));
        QCOMPARE(int(rec.hitPoints), hitPoints);
        QCOMPARE(rec.image.pool, pools[kind]);
        QCOMPARE(QString::fromStdString(rec.image.pool->Name()), pool);
        QVERIFY(rec.image.pool->IsLoaded(7));
        QCOMPARE(rec.image->Width, width);
        QCOMPARE(rec.image->Height, height);
        QVERIFY(!rec.image->Visible);
    }

    void spawnEnemyOfUnknownKindLoadsNothing() {
        TestGame t;
        InitEnemyHitPoints(t.world);
        t.world.SpawnCount = 4;
        EnemyRec& rec = t.world.Enemies(4);
        QVERIFY_THROWS_EXCEPTION(GameError, SpawnEnemy(t.world, rec, 5));
        QVERIFY_THROWS_EXCEPTION(GameError, (void)rec.image->Top);
        for (int kind = 0; kind < EnemyKindCount; ++kind)
            QVERIFY(!t.world.sprites.EnemyPool(kind).IsLoaded(4));
    }

    void singlePlayerLeavesPlayerOneOut() {
        TestGame t;
        SetMode(t.world, false, false, false);
        t.random.otherwise = 0.5;
        t.world.Players(1).alive = true; // left over from a two-player game
        StartGame(t.game);
        QVERIFY(t.world.Players(0).alive && t.world.Players(0).inGame);
        QVERIFY(!t.world.Players(1).alive && !t.world.Players(1).inGame);
        QVERIFY(!t.world.sprites.Unit(1).Visible);
        QVERIFY(t.wndMain.visible && t.wndMain.coversScreen);
        QCOMPARE(t.MainAutomation.interval, 50);
        QVERIFY(t.MainAutomation.enabled);
        QCOMPARE(t.random.reseeds, 1);
    }

    void gameWindowVariablesAreSet() {
        TestGame t;
        t.random.otherwise = 0.5;
        t.world.play.LaserSlot = 99;
        t.world.play.TickCount = 5;
        StartGame(t.game);
        QCOMPARE(t.world.play.max_x, int32_t(28800 - 1050));
        QCOMPARE(t.world.play.LaserSlot, int16_t(0));
        QCOMPARE(t.world.play.TickCount, int16_t(0));
        QCOMPARE(t.world.Level, int16_t(1));
        QCOMPARE(t.world.EnemyHitPoints(4), int16_t(8));
    }

    void wideScreenStartsAndShipsFireAcrossIt() {
        // 2560 x 1600 pixels at 96 DPI: more twips than 16 bits hold.
        TestGame t;
        t.random.otherwise = 0.5;
        t.screen.width = 38400;
        t.screen.height = 24000;
        t.wndMain.height = 24000;
        StartGame(t.game);
        QCOMPARE(t.world.play.max_x, int32_t(38400 - 1050));
        t.world.sprites.Unit(0).Left = 37000;
        FireShot(t.game, ShipOfPlayer0);
        QCOMPARE(t.world.sprites.img_plLaser(1).Left, 37450.f);
    }

    // A ship left hidden by its last life in the game before plays, and shows, again.
    void shipWithoutLivesLastGameShowsInTheNext() {
        TestGame t;
        t.random.otherwise = 0.5;
        StartGame(t.game);
        t.world.Players(0).lives = 1;
        KillPlayer(t.game, 0);
        QVERIFY(!t.world.sprites.Unit(0).Visible);
        StartGame(t.game);
        QVERIFY(t.world.Players(0).alive && t.world.sprites.Unit(0).Visible);
    }

    void twoPlayersShowBothShips() {
        TestGame t;
        t.random.otherwise = 0.5;
        SetMode(t.world, true, false, false);
        StartGame(t.game);
        QVERIFY(t.world.Players(1).alive && t.world.Players(1).inGame);
        QVERIFY(t.world.sprites.Unit(0).Visible && t.world.sprites.Unit(1).Visible);
        // A game on one computer leaves the ships where they are and the lives to the level.
        QCOMPARE(t.world.sprites.Unit(0).Left, 360.f);
        QCOMPARE(t.world.Players(0).lives, int16_t(0));
    }

    void guestMirrorsTheShipsConnectsAndWaits() {
        TestGame t;
        SetMode(t.world, false, true, false);
        t.game.typedAddress = "192.0.2.7";
        t.wndNetError.Create();          // the last game's link failed
        StartGame(t.game);               // the guest draws nothing: the host's spawn table rules
        QVERIFY(!t.wndNetError.visible); // the new game does not inherit its notice
        QCOMPARE(t.sckNet.State(), SocketState::Connecting);
        QCOMPARE(t.sckNet.calls.back(), std::string("Connect 192.0.2.7:1200"));
        QCOMPARE(t.world.sprites.Unit(1).Left, 7200.f);  // the host's ship on the left quarter
        QCOMPARE(t.world.sprites.Unit(0).Left, 21600.f); // our own on the right
        QVERIFY(t.world.sprites.Unit(1).Visible);
        QVERIFY(t.world.Players(1).alive && t.world.Players(1).inGame);
        QCOMPARE(t.world.Players(0).lives, int16_t(5));
        QCOMPARE(t.world.Players(1).lives, int16_t(5));
        QVERIFY(t.world.EnemiesFire);
        QVERIFY(!t.MainAutomation.enabled);
        QCOMPARE(t.MainAutomation.interval, 50);
        QCOMPARE(t.sckServ.State(), SocketState::Closed);
    }

    void hostDrawsSpawnTableWithThreeKindsAndListens() {
        TestGame t;
        SetMode(t.world, false, true, true);
        t.random.otherwise = 0.99;
        StartGame(t.game);
        QCOMPARE(t.world.EnemyKinds, int16_t(3));
        QVERIFY(t.world.EnemiesFire);
        QCOMPARE(t.world.SpawnTable(500).kind, int16_t(2));
        QCOMPARE(t.world.SpawnTable(500).x, int32_t(std::floor(0.99 * (28800 - 1050))));
        QCOMPARE(t.random.draws, 3 * EnemySlots);
        QCOMPARE(t.sckServ.State(), SocketState::Listening);
        QCOMPARE(t.sckNet.State(), SocketState::Closed);
        QVERIFY(!t.world.sprites.Unit(1).Visible); // the guest's ship appears when it joins
    }

    // A host that played alone before waits on a clean field: nothing of the last game stands
    // frozen under the waiting line, and its own ship waits at its place with the lives it will
    // play with.
    void hostWaitsOnACleanField() {
        TestGame t;
        t.Begin(0.5); // a single-player game first
        PlaceEnemy(t.world, PlacedEnemy().Slot(4).Kind(1).Top(9000));
        FireShot(t.game, ShipOfPlayer0);
        t.world.Players(0).lives = 0;
        SetMode(t.world, false, true, true);
        t.random.otherwise = 0.5;
        StartGame(t.game);
        QVERIFY(!t.world.sprites.picEnemy2.IsLoaded(4));
        QVERIFY(!t.world.Lasers(1).active && !t.world.sprites.img_plLaser.IsLoaded(1));
        QCOMPARE(t.world.Players(0).lives, int16_t(5));
        QCOMPARE(t.world.sprites.Unit(0).Left, 7200.f); // the host's left quarter
        QVERIFY(!t.world.sprites.Unit(1).Visible);
    }

    void failingLinkEndsTheStart() {
        // A listener that cannot listen is an error of the game start, not something to skip.
        TestGame t;
        t.random.otherwise = 0.5;
        FakeSocket squatter(t.network, GameLinkPort);
        squatter.Listen();
        SetMode(t.world, false, true, true);
        QVERIFY_THROWS_EXCEPTION(PlatformError, StartGame(t.game));
        QCOMPARE(t.sckServ.State(), SocketState::Closed);
        QVERIFY(!t.MainAutomation.enabled);
    }
};

QTEST_GUILESS_MAIN(GameStartTest)
#include "tst_gamestart.moc"
