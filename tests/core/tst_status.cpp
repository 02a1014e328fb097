// What the status corner says, and when a game is over.

#include "Fakes.h"
#include "PlacedEnemy.h"
#include "core/Combat.h"
#include "core/FirstSteps.h"
#include "core/Input.h"
#include "core/NetworkPlay.h"
#include "core/Status.h"
#include "core/Tick.h"
#include "level/Interlude.h"
#include "net/GameLink.h"

#include <QtTest>

using Level = std::vector<ScriptInstr>;
Q_DECLARE_METATYPE(Level)

namespace {

// A game in one of the modes a player can choose, its first level from `level`.
struct Playing : TestGame {
    Playing(const QString& mode, const Level& level) {
        WriteGameFile(GameFileBytes({level, {}}));
        if (mode == "host after single") {
            Begin(0.5); // a single-player game first loads level 1's instructions
            world.Mode = {false, true, true};
        } else if (mode == "two") {
            world.Mode.twoPlayersOneComputer = true;
        } else if (mode == "host" || mode == "host waiting") {
            world.Mode = {false, true, true};
        } else if (mode == "guest") {
            world.Mode = {false, true, false};
        }
        Begin(0.5);
        if (mode.startsWith("host") && mode != "host waiting")
            PlaceNetworkShips(game); // as when the guest is accepted
    }

    // A kill roll that plays no remark, then the kill, as the laser pass makes it.
    void Kill(int slot) {
        random.script.push_back(0.05);
        PlaceEnemy(world, PlacedEnemy().Slot(slot));
        IgnoreFailure([&] { DestroyEnemy(game, slot); });
    }
};

QStringList Ships(const GameStatus& status) {
    QStringList ships;
    for (int s = 0; s < status.shipCount; ++s) {
        const ShipLives& ship = status.ships[static_cast<size_t>(s)];
        ships << QString("%1 %2").arg(ship.player).arg(QString::fromStdString(ship.text));
    }
    return ships;
}

} // namespace

class StatusTest : public QObject {
    Q_OBJECT
private slots:
    void statusTells_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<Level>("level");
        QTest::addColumn<int>("kills");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("ships");
        QTest::addColumn<QString>("killsText");
        const ScriptInstr lives3 = StartSet(LivesVariable, 3);
        QTest::newRow("single, a level of 12 kills")
            << "single" << Level{lives3, KillAdvance(12)} << 0 << "" << QStringList{"0 ×3"}
            << "KILLS 0/12";
        QTest::newRow("two players, past a kill line that ends nothing")
            << "two"
            << Level{StartSet(LivesVariable, 4), KillSet(5, TripleShotVariable, 1), KillAdvance(20)}
            << 7 << "" << QStringList{"0 ×4", "1 ×4"} << "KILLS 7/20";
        QTest::newRow("the nearest end still ahead")
            << "single" << Level{lives3, KillAdvance(3), KillAdvance(9), KillAdvance(6)} << 4 << ""
            << QStringList{"0 ×3"} << "KILLS 4/6";
        QTest::newRow("a level without end")
            << "single" << Level{lives3} << 7 << "" << QStringList{"0 ×3"} << "KILLS 7";
        QTest::newRow("its end already passed") << "single" << Level{lives3, KillAdvance(3)} << 5
                                                << "" << QStringList{"0 ×3"} << "KILLS 5";
        QTest::newRow("an end the 16-bit count never reaches")
            << "single" << Level{lives3, KillAdvance(40000)} << 2 << "" << QStringList{"0 ×3"}
            << "KILLS 2";
        QTest::newRow("a second ship brought in by the typed code")
            << "single" << Level{lives3} << 0 << "sturdyox" << QStringList{"0 ×100", "1 ×100"}
            << "KILLS 0";
        QTest::newRow("host waiting: the peer's ship is not in play yet")
            << "host waiting" << Level{lives3} << 0 << "" << QStringList{"0 ×5"} << "KILLS 0";
        QTest::newRow("host with its guest, no level loaded in this run")
            << "host" << Level{lives3, KillAdvance(12)} << 0 << "" << QStringList{"0 ×5", "1 ×5"}
            << "KILLS 0";
        QTest::newRow("guest") << "guest" << Level{lives3} << 0 << "" << QStringList{"0 ×5", "1 ×5"}
                               << "KILLS 0";
        // A network game starts no level: the last level loaded in the run still ends it.
        QTest::newRow("host after a single-player game keeps that level's end")
            << "host after single" << Level{lives3, KillAdvance(12)} << 3 << ""
            << QStringList{"0 ×5", "1 ×5"} << "KILLS 3/12";
    }
    void statusTells() {
        QFETCH(QString, mode);
        QFETCH(Level, level);
        QFETCH(int, kills);
        QFETCH(QString, typed);
        QFETCH(QStringList, ships);
        QFETCH(QString, killsText);
        Playing p(mode, level);
        p.world.KillCount = static_cast<int16_t>(kills);
        for (const QChar c : typed)
            KeyPress(p.game, c.toLatin1());
        const GameStatus status = StatusOf(p.world);
        QCOMPARE(Ships(status), ships);
        QCOMPARE(QString::fromStdString(status.level), QString("LEVEL 1"));
        QCOMPARE(QString::fromStdString(status.kills), killsText);
        QVERIFY(!status.gameOver);
    }

    // Lives that a level never set run below 0 at a death; the corner shows none left.
    void livesNeverShowBelowNone() {
        Playing p("single", Level{});
        p.random.script = {0.0}; // the death cry
        KillPlayer(p.game, 0);
        QCOMPARE(int(p.world.Players(0).lives), -1);
        QCOMPARE(Ships(StatusOf(p.world)), QStringList{"0 ×0"});
    }

    // The kills count towards the end the loaded level sets, and the next level brings its own.
    void killsFollowTheLevelsEnd() {
        Playing p("single", {});
        p.WriteGameFile(GameFileBytes({{KillAdvance(2)}, {KillAdvance(5)}, {}}));
        p.Begin(0.5);
        QCOMPARE(StatusOf(p.world).kills, std::string("KILLS 0/2"));
        p.Kill(1);
        QCOMPARE(StatusOf(p.world).kills, std::string("KILLS 1/2"));
        p.Kill(2); // ends level 1: the interlude opens
        QVERIFY(p.wndNextLevel.visible);
        QCOMPARE(StatusOf(p.world).level, std::string("LEVEL 2"));
        p.random.otherwise = 0.5; // the next spawn table
        ResumeAfterInterlude(p.game);
        QCOMPARE(StatusOf(p.world).kills, std::string("KILLS 0/5"));
    }

    void gameOverWhenNoShipIsLeft_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("lives");
        QTest::addColumn<QList<int>>("deaths"); // players killed, in order
        QTest::addColumn<bool>("over");
        QTest::newRow("single, the last life") << "single" << 1 << QList<int>{0} << true;
        QTest::newRow("single, sliding back in") << "single" << 2 << QList<int>{0} << false;
        QTest::newRow("single, the second ship of the typed code")
            << "single sturdyox" << 1 << QList<int>{0} << false;
        QTest::newRow("two players, one left") << "two" << 1 << QList<int>{1} << false;
        QTest::newRow("two players, both sliding back in")
            << "two" << 2 << QList<int>{1, 0} << false;
        QTest::newRow("two players, both gone") << "two" << 1 << QList<int>{1, 0} << true;
        QTest::newRow("network: the peer plays on") << "host" << 1 << QList<int>{0, 1} << false;
    }
    void gameOverWhenNoShipIsLeft() {
        QFETCH(QString, mode);
        QFETCH(int, lives);
        QFETCH(QList<int>, deaths);
        QFETCH(bool, over);
        Playing p(mode.section(' ', 0, 0), {});
        for (const QChar c : mode.section(' ', 1))
            KeyPress(p.game, c.toLatin1());
        p.world.Players(0).lives = p.world.Players(1).lives = static_cast<int16_t>(lives);
        p.random.otherwise = 0.99; // no remark, no enemy fire
        for (int d = 0; d < deaths.size(); ++d) {
            QVERIFY(!GameOver(p.world));
            KillPlayer(p.game, deaths[d]);
            // Long enough for every ship to slide back in or leave the game; the status says so
            // from the moment the last life is gone.
            for (int tick = 0; tick <= 30; ++tick) {
                if (d == deaths.size() - 1)
                    QCOMPARE(GameOver(p.world), over);
                GameTick(p.game);
            }
        }
        QCOMPARE(StatusOf(p.world).gameOver, over);
    }

    // Game over changes no rule: the tick runs on and spawns, Esc still leads to the title.
    void gameOverStopsNothing() {
        Playing p("single", {StartSet(LivesVariable, 1)});
        p.random.otherwise = 0.99;
        KillPlayer(p.game, 0);
        QVERIFY(GameOver(p.world));
        const int16_t spawned = p.world.SpawnCount;
        for (int tick = 0; tick < 2 * SpawnBeatTicks; ++tick)
            GameTick(p.game);
        QVERIFY(p.world.SpawnCount > spawned);
        QVERIFY(p.MainAutomation.enabled);
        KeyDown(p.game, KeyEscape);
        QVERIFY(p.wndStartup.visible && !p.wndMain.visible && !p.MainAutomation.enabled);
        // A new game has a ship again.
        p.random.otherwise = 0.5;
        StartGame(p.game);
        QVERIFY(!GameOver(p.world));
    }

    // A first game teaches itself: the title's line and the first level's lines stay until the
    // player has steered and fired, by either device, and go for the rest of the run.
    void hintsGoOnceThePlayerHasSteeredAndFired_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<bool>("hintsLeft");
        QTest::newRow("nothing yet") << "single" << QStringList{} << true;
        QTest::newRow("steered only") << "single" << QStringList{"arrow", "mouse"} << true;
        QTest::newRow("fired only") << "single" << QStringList{"Enter", "click"} << true;
        QTest::newRow("arrow and Enter") << "single" << QStringList{"arrow", "Enter"} << false;
        QTest::newRow("mouse and click") << "single" << QStringList{"mouse", "click"} << false;
        QTest::newRow("two players, one each") << "two" << QStringList{"mouse", "Enter"} << false;
        QTest::newRow("a dead ship neither steers nor fires")
            << "dead" << QStringList{"arrow", "mouse", "Enter", "click"} << true;
    }
    void hintsGoOnceThePlayerHasSteeredAndFired() {
        QFETCH(QString, mode);
        QFETCH(QStringList, inputs);
        QFETCH(bool, hintsLeft);
        Playing p(mode == "dead" ? "single" : mode, {});
        QVERIFY(!TitleHint(p.world).empty());
        QVERIFY(!StatusOf(p.world).hint.empty());
        if (mode == "dead") { // sliding back in, a life left
            p.world.Players(0).alive = false;
            p.world.Players(0).lives = 2;
        }
        for (const QString& input : inputs) {
            if (input == "arrow")
                HoldArrow(p.game, KeyRight, 0);
            else if (input == "mouse")
                MouseMove(p.game, 6000);
            else if (input == "Enter")
                KeyDown(p.game, KeyEnter);
            else
                MouseDown(p.game);
        }
        QCOMPARE(!TitleHint(p.world).empty(), hintsLeft);
        QCOMPARE(!StatusOf(p.world).hint.empty(), hintsLeft);
        // Learned once, never told again in this run, in any game.
        p.random.otherwise = 0.5;
        StartGame(p.game);
        QCOMPARE(!StatusOf(p.world).hint.empty(), hintsLeft);
    }

    // The first level's lines name the controls of the game being played, and later levels and a
    // game that is over have none.
    void firstLevelHintFitsTheGame() {
        Playing one("single", {});
        Playing two("two", {});
        const std::string single = StatusOf(one.world).hint;
        const std::string pair = StatusOf(two.world).hint;
        QVERIFY(single.find("arrow keys or the mouse") != std::string::npos);
        QVERIFY(pair.find("Blue") != std::string::npos && pair.find("Gold") != std::string::npos);
        one.world.Level = 2;
        QVERIFY(StatusOf(one.world).hint.empty());
        two.random.otherwise = 0.99;
        two.world.Players(0).lives = two.world.Players(1).lives = 1;
        KillPlayer(two.game, 0);
        KillPlayer(two.game, 1);
        QVERIFY(GameOver(two.world));
        QVERIFY(StatusOf(two.world).hint.empty());
    }
};

QTEST_GUILESS_MAIN(StatusTest)
#include "tst_status.moc"
