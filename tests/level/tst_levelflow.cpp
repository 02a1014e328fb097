#include "Fakes.h"
#include "core/Combat.h"
#include "core/Enemy.h"
#include "core/GameStart.h"
#include "core/Tick.h"
#include "level/Interlude.h"
#include "level/LevelFlow.h"

#include <QtTest>

namespace {

struct InLevel : TestGame {
    explicit InLevel(const std::vector<std::vector<ScriptInstr>>& levels = {{}}) {
        WriteGameFile(GameFileBytes(levels));
        StartGame(game);
    }
    void KillInSlot(int slot) {
        world.SpawnCount = static_cast<int16_t>(std::max<int>(world.SpawnCount, slot));
        world.sprites.picEnemy1.Load(slot);
        world.Enemies(slot).image = SpriteRef{&world.sprites.picEnemy1, slot};
        // As in the tick: a kill that clears the level fails on the cleared slot, and the tick
        // passes over that failure.
        IgnoreFailure([&] { DestroyEnemy(game, slot); });
    }
};

bool OnlyElementZeroLoaded(const SpritePool& pool) {
    for (int i = 1; i <= pool.LastIndex(); ++i)
        if (pool.IsLoaded(i))
            return false;
    return pool.IsLoaded(0);
}

} // namespace

// Level start, clearing a level, and the interlude between levels.
class LevelFlowTest : public QObject {
    Q_OBJECT
private slots:
    void clearLevelLeavesOnlyElementZeroOfEachPool() {
        InLevel l;
        l.world.Players(0).lives = 3;
        for (int slot = 1; slot <= 5; ++slot) {
            l.world.SpawnCount = static_cast<int16_t>(slot);
            SpawnEnemy(l.world, l.world.Enemies(slot), static_cast<int16_t>(slot % 5));
            l.world.sprites.img_enExpl.Load(slot);
            l.world.Enemies(slot).shown = l.world.Enemies(slot).done = true;
        }
        SpawnPlayerLaser(l.world, 10, 10);
        SpawnEnemyLaser(l.world, 10, 10);
        l.world.sprites.Unit(0).Left = 4321;
        KillPlayer(l.game, 0);
        ClearLevel(l.world);
        GameSprites& s = l.world.sprites;
        for (const SpritePool* pool : {&s.picEnemy1, &s.picEnemy2, &s.picEnemy3, &s.picEnemy4,
                                       &s.picEnemy5, &s.img_plLaser, &s.img_enLaser, &s.img_enExpl})
            QVERIFY2(OnlyElementZeroLoaded(*pool), pool->Name().c_str());
        QVERIFY(!l.world.Enemies(3).shown && !l.world.Enemies(3).done);
        QCOMPARE(l.world.Enemies(3).kind, int16_t(3)); // other fields keep their values
        QVERIFY(!l.world.Lasers(1).active);
        QVERIFY_THROWS_EXCEPTION(GameError, (void)l.world.Enemies(3).image->Top);
        // Ships and their explosions are untouched: the dead ship still respawns.
        QCOMPARE(s.Unit(0).Left, 4321.f);
        QVERIFY(s.img_plExpl(0).Visible);
    }

    void startLevelResetsTheCountersAfterTheInstructions() {
        InLevel l;
        l.world.FirstLiveEnemy = 7;
        l.world.SpawnCount = 9;
        l.world.KillCount = 3;
        l.world.TripleShot = true;
        l.world.EnemiesFire = true;
        StartLevel(l.game);
        QCOMPARE(l.world.FirstLiveEnemy, int16_t(1));
        QCOMPARE(l.world.SpawnCount, int16_t(0));
        QCOMPARE(l.world.KillCount, int16_t(0));
        QVERIFY(!l.world.TripleShot);
        QVERIFY(l.world.EnemiesFire); // carries over
    }

    void interludeBeforeLevelTwoIsLongAndCallsIn() {
        InLevel l({{KillAdvance(1)}, {}});
        l.KillInSlot(1);
        QCOMPARE(l.world.Level, int16_t(2));
        QCOMPARE(l.wndNextLevel.caption,
                 std::string("Well done! You're good enough for level  2 !"));
        QVERIFY(l.wndNextLevel.visible);
        QCOMPARE(l.wndNextLevel.left, (28800.f - 4860) / 2);
        QCOMPARE(l.wndNextLevel.top, (16200.f - 945) / 2);
        QCOMPARE(l.wndNextLevel.timer.interval, 16000);
        QVERIFY(l.wndNextLevel.timer.enabled);
        QCOMPARE(l.audio.played, std::vector<std::string>{l.program.folder + "/sound/calls/1.wav"});
        QVERIFY(!l.wndMain.enabled);
        QVERIFY(!l.MainAutomation.enabled);
        QVERIFY(!l.world.sprites.picEnemy1.IsLoaded(1)); // the level is cleared
    }

    void otherInterludesAreShortAndSilent() {
        InLevel l({{}, {}, {KillAdvance(1)}});
        l.world.Level = 3;
        StartLevel(l.game);
        l.KillInSlot(1);
        QCOMPARE(l.wndNextLevel.caption,
                 std::string("Well done! You're good enough for level  4 !"));
        QCOMPARE(l.wndNextLevel.timer.interval, 3000);
        QVERIFY(l.audio.played.empty());
    }

    void twoAdvancesInOneWalkShowTheFinalLevel() {
        InLevel l({{KillAdvance(1), KillAdvance(1)}});
        l.KillInSlot(1);
        QCOMPARE(l.world.Level, int16_t(3));
        QCOMPARE(l.wndNextLevel.shows, 2);
        QCOMPARE(l.wndNextLevel.caption,
                 std::string("Well done! You're good enough for level  3 !"));
        QCOMPARE(l.wndNextLevel.timer.interval, 3000);
        QVERIFY(l.wndNextLevel.timer.enabled);
    }

    void resumingStartsTheNextLevel() {
        InLevel l({{KillAdvance(1)}, {StartSet(14, 2), StartSet(16, 4)}});
        l.KillInSlot(1);
        ResumeAfterInterlude(l.game);
        QVERIFY(!l.wndNextLevel.visible);
        QVERIFY(!l.wndNextLevel.timer.enabled);
        QVERIFY(l.wndMain.visible && l.wndMain.enabled);
        QVERIFY(l.MainAutomation.enabled);
        QCOMPARE(l.world.EnemyKinds, int16_t(2));
        QCOMPARE(l.world.Players(0).lives, int16_t(4));
        QCOMPARE(l.world.SpawnCount, int16_t(0));
    }

    void startInstructionThatAdvancesLeavesTheTickRunning() {
        InLevel l({{StartSet(16, 3), {StartInstruction, 0, AdvanceLevelAction, 0, 0}}, {}});
        QCOMPARE(l.world.Level, int16_t(2));
        QVERIFY(l.wndNextLevel.visible);
        QVERIFY(l.MainAutomation.enabled); // the game start enables it after the level start
    }

    void killMidTickClearsTheLevelAndTheTickCarriesOn() {
        InLevel l({{KillAdvance(1)}, {}});
        for (int slot = 1; slot <= 3; ++slot) {
            l.world.sprites.picEnemy1.Load(slot);
            l.world.Enemies(slot) = EnemyRec{
                0, 1, true, true, false, false, 0, 0, SpriteRef{&l.world.sprites.picEnemy1, slot}};
            Sprite& e = l.world.sprites.picEnemy1(slot);
            e.Left = 1000;
            e.Top = 8000;
            e.Visible = true;
        }
        l.world.SpawnCount = 3;
        SpawnPlayerLaser(l.world, 1300, 8200);
        GameTick(l.game);
        QCOMPARE(l.world.Level, int16_t(2));
        QCOMPARE(l.world.KillCount, int16_t(1)); // the other enemies were cleared, not killed
        QVERIFY(OnlyElementZeroLoaded(l.world.sprites.picEnemy1));
    }

    void escapeOnTheInterludeEndsTheProgram() {
        InLevel l;
        InterludeKeyPress(l.game, 'x');
        QCOMPARE(l.program.endedWith, -1);
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, InterludeKeyPress(l.game, 27));
        QCOMPARE(l.program.endedWith, 0);
    }
};

QTEST_GUILESS_MAIN(LevelFlowTest)
#include "tst_levelflow.moc"
