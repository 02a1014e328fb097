#include "Fakes.h"
#include "PlacedEnemy.h"
#include "core/Combat.h"
#include "core/GameStart.h"
#include "level/LevelFlow.h"
#include "level/Scripts.h"

#include <QtTest>

namespace {

// A single-player game whose level 1 holds these instructions.
struct Scripted : TestGame {
    explicit Scripted(const std::vector<ScriptInstr>& level1 = {},
                      const std::vector<ScriptInstr>& level2 = {}) {
        WriteGameFile(GameFileBytes({level1, level2}));
        Begin(0.5);
    }
    // An enemy in view in slot 1 takes its last hit.
    void Kill() {
        world.SpawnCount = 1;
        PlaceEnemy(world, PlacedEnemy().Slot(1));
        if (world.sprites.img_enExpl.IsLoaded(1))
            world.sprites.img_enExpl.Unload(1);
        random.script.push_back(0.0); // the remark roll
        DestroyEnemy(game, 1);
    }
};

} // namespace

// Level instructions: the variable table, the kill walk and the actions.
class ScriptsTest : public QObject {
    Q_OBJECT
private slots:
    void variablesByNumber_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<int>("expected");
        QTest::newRow("flag 0") << 0 << 7 << "flag0" << 1;
        QTest::newRow("flag 9 off") << 9 << 0 << "flag9" << 0;
        QTest::newRow("10 stored") << 10 << -300 << "var10" << -300;
        QTest::newRow("11 nothing") << 11 << 5 << "none" << 0;
        QTest::newRow("12 kill count") << 12 << 7 << "kills" << 7;
        QTest::newRow("13 with 2 is true") << 13 << 2 << "fire" << 1;
        QTest::newRow("13 with 0 is false") << 13 << 0 << "fire" << 0;
        QTest::newRow("14 enemy kinds") << 14 << 4 << "kinds" << 4;
        QTest::newRow("15 triple shot") << 15 << -1 << "triple" << 1;
        QTest::newRow("16 both lives") << 16 << 3 << "lives" << 3;
        QTest::newRow("17 nothing") << 17 << 5 << "none" << 0;
        QTest::newRow("255 nothing") << 255 << 5 << "none" << 0;
    }
    void variablesByNumber() {
        QFETCH(int, number);
        QFETCH(int, value);
        QFETCH(QString, changed);
        QFETCH(int, expected);
        Scripted s;
        World& w = s.world;
        w.EnemiesFire = true; // so that "false" shows a change
        SetScriptVar(s.game, static_cast<int16_t>(number), value);
        const std::map<QString, int> seen = {{"flag0", w.scripts.ScriptFlags(0)},
                                             {"flag9", w.scripts.ScriptFlags(9)},
                                             {"var10", w.scripts.ScriptVar10},
                                             {"kills", w.KillCount},
                                             {"fire", w.EnemiesFire ? 1 : 0},
                                             {"kinds", w.EnemyKinds},
                                             {"triple", w.TripleShot},
                                             {"lives", w.Players(1).lives}};
        if (changed == "none") {
            const std::map<QString, int> untouched = {{"flag0", 0},  {"flag9", 0}, {"var10", 0},
                                                      {"kills", 0},  {"fire", 1},  {"kinds", 0},
                                                      {"triple", 0}, {"lives", 0}};
            QCOMPARE(seen, untouched);
        } else {
            QCOMPARE(seen.at(changed), expected);
        }
        QVERIFY(s.boxes.shown.empty());
    }

    void livesAreSetForBothPlayersInSinglePlayer() {
        Scripted s;
        SetScriptVar(s.game, LivesVariable, 3);
        QCOMPARE(s.world.Players(0).lives, int16_t(3));
        QCOMPARE(s.world.Players(1).lives, int16_t(3));
        QVERIFY_THROWS_EXCEPTION(OverflowError, SetScriptVar(s.game, LivesVariable, 32768));
        QCOMPARE(s.world.Players(0).lives, int16_t(3));
        QCOMPARE(s.world.Players(1).lives, int16_t(3));
    }

    void unknownActionsShowTheirNumber_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("text");
        QTest::newRow("5") << 5 << "Unknown instruction #5";
        QTest::newRow("255") << 255 << "Unknown instruction #255";
    }
    void unknownActionsShowTheirNumber() {
        QFETCH(int, action);
        QFETCH(QString, text);
        Scripted s;
        RunScript(s.game, ScriptInstr{StartInstruction, 0, static_cast<uint8_t>(action), 14, 3});
        QCOMPARE(s.boxes.shown, std::vector<std::string>{text.toStdString()});
        QCOMPARE(s.world.EnemyKinds, int16_t(0));
    }

    void killInstructionsWithOneTriggerRunInFileOrder() {
        Scripted s({KillSet(1, 14, 2), KillSet(1, 14, 4)});
        s.Kill();
        QCOMPARE(s.world.EnemyKinds, int16_t(4));
    }

    void settingTheKillCountRedirectsTheSameWalk() {
        Scripted s({KillSet(5, 12, 7), KillSet(7, 15, 1), KillSet(5, 13, 1)});
        s.world.KillCount = 4;
        s.Kill();
        QCOMPARE(s.world.KillCount, int16_t(7));
        QVERIFY(s.world.TripleShot);   // the later trigger-7 entry ran
        QVERIFY(!s.world.EnemiesFire); // the later trigger-5 entry no longer matched
    }

    void overflowInAKillWalkEndsThatWalk() {
        Scripted s({KillSet(1, 16, 40000), KillSet(1, 14, 2)});
        QVERIFY_THROWS_EXCEPTION(OverflowError, s.Kill());
        QCOMPARE(s.world.EnemyKinds, int16_t(0));
        QVERIFY(!s.world.Enemies(1).exploded); // the rest of the destruction was skipped
    }

    void startInstructionsForKillsAndTripleShotAreUndone() {
        Scripted s({StartSet(12, 9), StartSet(15, 1), StartSet(13, 1)});
        QCOMPARE(s.world.KillCount, int16_t(0));
        QVERIFY(!s.world.TripleShot);
        QVERIFY(s.world.EnemiesFire);
    }

    void loadCountsEachKindInItsOwnTable() {
        Scripted s({StartSet(14, 1), KillAdvance(3), StartSet(16, 3), KillSet(2, 15, 1)});
        QCOMPARE(s.world.scripts.InitScriptCount, int16_t(2));
        QCOMPARE(s.world.scripts.KillScriptCount, int16_t(2));
        QCOMPARE(s.world.scripts.KillScripts(2).variable, uint8_t(15));
        s.world.Level = 2; // a level without records
        LoadLevelScripts(s.game);
        QCOMPARE(s.world.scripts.InitScriptCount, int16_t(0));
        QCOMPARE(s.world.scripts.KillScriptCount, int16_t(0));
        QCOMPARE(s.world.scripts.InitScripts(1).kind, uint8_t(0));
        QCOMPARE(s.world.scripts.KillScripts(1).kind, uint8_t(0));
    }

    void kindsSetByKillInstructionsShapeTheNextLevel() {
        Scripted s({KillSet(1, 14, 5)});
        s.Kill();
        QCOMPARE(s.world.EnemyKinds, int16_t(5));
        s.random.script = {0.99}; // the first entry's kind
        s.random.otherwise = 0.0; // the rest of the table
        StartLevel(s.game);
        QCOMPARE(s.world.SpawnTable(0).kind, int16_t(4));
    }
};

QTEST_GUILESS_MAIN(ScriptsTest)
#include "tst_scripts.moc"
