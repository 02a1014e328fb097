#include "Fakes.h"
#include "PlacedEnemy.h"
#include "core/Combat.h"
#include "core/Enemy.h"
#include "core/GameStart.h"
#include "core/Tick.h"
#include "level/Interlude.h"
#include "level/LevelFlow.h"
#include "sound/Conversation.h"

#include <QtTest>

namespace {

struct InLevel : TestGame {
    explicit InLevel(const std::vector<std::vector<ScriptInstr>>& levels = {{}}) {
        WriteGameFile(GameFileBytes(levels));
        Begin(0.5);
    }
    void KillInSlot(int slot) {
        random.script.push_back(0.05); // a remark roll that says nothing
        PlaceEnemy(world, PlacedEnemy().Slot(slot));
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
        for (int slot : {1, 2, 3, 4, 5, EnemySlots - 1}) {
            l.world.SpawnCount = static_cast<int16_t>(slot);
            SpawnEnemy(l.world, l.world.Enemies(slot), static_cast<int16_t>(slot % 5));
            l.world.sprites.img_enExpl.Load(slot);
            l.world.Enemies(slot).shown = l.world.Enemies(slot).done = true;
        }
        SpawnPlayerLaser(l.world, 10, 10);
        SpawnEnemyLaser(l.world, 10, 10);
        l.world.play.LaserSlot = LaserSlots - 2; // and one in the ring's last slot
        SpawnPlayerLaser(l.world, 10, 10);
        l.world.sprites.Unit(0).Left = 4321;
        l.random.script = {0.0}; // the death cry roll
        KillPlayer(l.game, 0);
        ClearLevel(l.world);
        GameSprites& s = l.world.sprites;
        for (const SpritePool* pool : {&s.picEnemy1, &s.picEnemy2, &s.picEnemy3, &s.picEnemy4,
                                       &s.picEnemy5, &s.img_plLaser, &s.img_enLaser, &s.img_enExpl})
            QVERIFY2(OnlyElementZeroLoaded(*pool), pool->Name().c_str());
        for (int slot : {3, EnemySlots - 1})
            QVERIFY(!l.world.Enemies(slot).shown && !l.world.Enemies(slot).done);
        QCOMPARE(l.world.Enemies(3).kind, int16_t(3)); // other fields keep their values
        QVERIFY(!l.world.Lasers(1).active && !l.world.Lasers(LaserSlots - 1).active);
        QVERIFY_THROWS_EXCEPTION(GameError, (void)l.world.Enemies(3).image->Top);
        // Ships and their explosions are untouched: the dead ship still respawns.
        QCOMPARE(s.Unit(0).Left, 4321.f);
        QVERIFY(s.img_plExpl(0).Visible);
    }

    // A rule may hold on to a record across a kill that clears the level and change it after:
    // the next clear still finds it.
    void recordChangedThroughAnOldReferenceIsClearedNextTime() {
        InLevel l;
        EnemyRec& held = l.world.Enemies(400);
        ClearLevel(l.world);
        held.done = held.exploded = true;
        ClearLevel(l.world);
        QVERIFY(!held.done && !held.exploded);
    }

    void startLevelResetsTheCountersAfterTheInstructions() {
        InLevel l;
        l.world.FirstLiveEnemy = 7;
        l.world.SpawnCount = 9;
        l.world.KillCount = 3;
        l.world.TripleShot = true;
        l.world.EnemiesFire = true;
        l.random.otherwise = 0.5; // the spawn table
        StartLevel(l.game);
        QCOMPARE(l.world.FirstLiveEnemy, int16_t(1));
        QCOMPARE(l.world.SpawnCount, int16_t(0));
        QCOMPARE(l.world.KillCount, int16_t(0));
        QVERIFY(!l.world.TripleShot);
        QVERIFY(l.world.EnemiesFire); // carries over
    }

    // A kill that advances the level from `from` opens the interlude for the level after it.
    void interludeCongratulatesAndWaits_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("advances"); // advance instructions at the first kill
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<bool>("call"); // the commander's call plays
        QTest::newRow("into level 2: long, with the call") << 1 << 1 << 2 << 16000 << true;
        QTest::newRow("into level 4: short and silent") << 3 << 1 << 4 << 3000 << false;
        QTest::newRow("two advances in one walk") << 1 << 2 << 3 << 3000 << true;
    }
    void interludeCongratulatesAndWaits() {
        QFETCH(int, from);
        QFETCH(int, advances);
        QFETCH(int, to);
        QFETCH(int, waitMs);
        QFETCH(bool, call);
        std::vector<std::vector<ScriptInstr>> levels(static_cast<size_t>(from));
        levels.back().assign(static_cast<size_t>(advances), KillAdvance(1));
        InLevel l(levels);
        l.world.Level = static_cast<int16_t>(from);
        l.random.otherwise = 0.5; // the level's spawn table
        StartLevel(l.game);
        l.random.otherwise.reset();
        l.KillInSlot(1);
        QCOMPARE(int(l.world.Level), to);
        QCOMPARE(l.wndNextLevel.caption,
                 "Well done! You're good enough for level  " + std::to_string(to) + " !");
        QCOMPARE(l.wndNextLevel.shows, advances);
        QVERIFY(l.wndNextLevel.visible && l.wndNextLevel.timer.enabled);
        QCOMPARE(l.wndNextLevel.left, (28800.f - InterludeWidth) / 2);
        QCOMPARE(l.wndNextLevel.top, (16200.f - InterludeHeight) / 2);
        QCOMPARE(l.wndNextLevel.timer.interval, waitMs);
        const std::vector<std::string> calls{l.program.folder + "/sound/calls/1.wav"};
        QCOMPARE(l.audio.played, call ? calls : std::vector<std::string>{});
        QVERIFY(!l.wndMain.enabled);
        QVERIFY(!l.MainAutomation.enabled);
        QVERIFY(!l.world.sprites.picEnemy1.IsLoaded(1)); // the level is cleared
    }

    // The commander's call before level 2 goes straight to playback: neither a clip still
    // playing nor a running conversation holds it back, and it leaves both as they were.
    void callBeforeLevel2PlaysPastTheGateAndLeavesItAlone_data() {
        QTest::addColumn<int>("busyMs");
        QTest::addColumn<bool>("talking");
        QTest::newRow("a clip still playing") << 700 << false;
        QTest::newRow("a conversation running") << 0 << true;
        QTest::newRow("both") << 700 << true;
    }
    void callBeforeLevel2PlaysPastTheGateAndLeavesItAlone() {
        QFETCH(int, busyMs);
        QFETCH(bool, talking);
        InLevel l({{KillAdvance(1)}, {}});
        ConversationState& talk = l.world.sound.Conversation;
        if (talking) {
            StartConversation(talk);
            talk.step = 2, talk.code = 31, talk.lastOption = 3; // after lines 1-1 and 2-3
        }
        const ConversationState before = talk;
        l.world.sound.SoundBusyMs = static_cast<int16_t>(busyMs);
        l.WriteClip("sound/calls/1.wav", 44100 * 11);
        l.KillInSlot(1);
        QCOMPARE(l.world.Level, int16_t(2));
        const std::string call = l.program.folder + "/sound/calls/1.wav";
        QCOMPARE(l.audio.played, std::vector<std::string>{call});
        // Its words stand for its length, over the interlude.
        QCOMPARE(l.wndMain.subtitles.size(), size_t(1));
        QVERIFY(l.wndMain.subtitles[0].first.rfind("Commander: Good work, pilots.", 0) == 0);
        QCOMPARE(l.wndMain.subtitles[0].second, 11000);
        QCOMPARE(int(l.world.sound.SoundBusyMs), busyMs);
        QCOMPARE(talk.active, before.active);
        QCOMPARE(talk.step, before.step);
        QCOMPARE(talk.code, before.code);
        QCOMPARE(talk.lastOption, before.lastOption);
    }

    // A start instruction whose value does not fit ends the program through the error report,
    // at the game start and after an interlude alike.
    void startInstructionOutOfRangeEndsTheProgram_data() {
        QTest::addColumn<int>("level");
        QTest::newRow("level 1, at the game start") << 1;
        QTest::newRow("level 2, after the interlude") << 2;
    }
    void startInstructionOutOfRangeEndsTheProgram() {
        QFETCH(int, level);
        std::vector<std::vector<ScriptInstr>> levels{{KillAdvance(1)}, {}};
        levels[static_cast<size_t>(level - 1)].push_back(StartSet(LivesVariable, 40000));
        TestGame t;
        t.WriteGameFile(GameFileBytes(levels));
        t.random.otherwise = 0.5;
        t.guard.Run([&] { StartGame(t.game); });
        if (level == 2) {
            QCOMPARE(t.program.endedWith, -1);
            t.world.SpawnCount = 1;
            t.world.sprites.picEnemy1.Load(1);
            t.world.Enemies(1).image = SpriteRef{&t.world.sprites.picEnemy1, 1};
            // As in the tick: the kill opens the interlude, and the rest of it fails on the
            // cleared slot.
            IgnoreFailure([&] { DestroyEnemy(t.game, 1); });
            QVERIFY(t.wndNextLevel.visible);
            t.guard.Run([&] { ResumeAfterInterlude(t.game); });
        }
        QCOMPARE(t.boxes.shown, std::vector<std::string>{"Overflow"});
        QCOMPARE(t.program.endedWith, 1);
    }

    void resumingStartsTheNextLevel() {
        InLevel l({{KillAdvance(1)}, {StartSet(14, 2), StartSet(16, 4)}});
        l.KillInSlot(1);
        l.random.otherwise = 0.5; // the next level's spawn table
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
        for (int slot = 1; slot <= 3; ++slot)
            PlaceEnemy(l.world, PlacedEnemy().Slot(slot).Left(1000).Top(8000));
        l.world.SpawnCount = 3;
        SpawnPlayerLaser(l.world, 1300, 8200);
        l.random.script = {0.0}; // the remark roll of the one kill
        GameTick(l.game);
        QCOMPARE(l.world.Level, int16_t(2));
        QCOMPARE(l.world.KillCount, int16_t(1)); // the other enemies were cleared, not killed
        QVERIFY(OnlyElementZeroLoaded(l.world.sprites.picEnemy1));
    }
};

QTEST_GUILESS_MAIN(LevelFlowTest)
#include "tst_levelflow.moc"
