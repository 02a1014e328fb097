#include "Fakes.h"
#include "core/GameStart.h"
#include "core/Input.h"

#include <QtTest>

namespace {

struct AtTheControls : TestGame {
    explicit AtTheControls(GameMode mode = {}) {
        world.Mode = mode;
        Begin(0.5);
    }
    void Type(const std::string& text) {
        for (char c : text)
            KeyPress(game, c);
    }
    const Sprite& Ship(int k) { return world.sprites.Unit(k); }
};

} // namespace

// Steering, firing, leaving, the pause box and the typed codes.
class InputTest : public QObject {
    Q_OBJECT
private slots:
    void escapeFreezesTheWorldAndShowsTheStartupWindow() {
        AtTheControls c;
        KeyDown(c.game, KeyEscape);
        QVERIFY(!c.MainAutomation.enabled);
        QVERIFY(!c.wndMain.visible);
        QVERIFY(c.wndStartup.visible);
        KeyDown(c.game, KeyEnter); // nothing fires while the tick stands
        QVERIFY(!c.world.Lasers(1).active);
    }

    void pauseStopsTheTickWhileTheBoxIsOpen() {
        AtTheControls c;
        bool tickDuringBox = true;
        c.boxes.whileOpen = [&](const std::string&) { tickDuringBox = c.MainAutomation.enabled; };
        KeyDown(c.game, KeyP);
        QCOMPARE(c.boxes.shown, std::vector<std::string>{"PAUSE MODE"});
        QVERIFY(!tickDuringBox);
        QVERIFY(c.MainAutomation.enabled);
    }

    void pauseDoesNothingInANetworkGame() {
        AtTheControls c(GameMode{false, true, true});
        c.MainAutomation.enabled = true;
        KeyDown(c.game, KeyP);
        QVERIFY(c.boxes.shown.empty());
        QVERIFY(c.MainAutomation.enabled);
    }

    void arrowsTestTheBoundsBeforeTheMove_data() {
        QTest::addColumn<float>("left");
        QTest::addColumn<int>("key");
        QTest::addColumn<float>("expected");
        QTest::newRow("left in the open") << 1000.f << int(KeyLeft) << 550.f;
        QTest::newRow("left past the edge") << 100.f << int(KeyLeft) << -350.f;
        QTest::newRow("left at the edge") << 0.f << int(KeyLeft) << 0.f;
        QTest::newRow("right past the edge") << 27800.f << int(KeyRight) << 28250.f;
        QTest::newRow("right at the edge") << 27900.f << int(KeyRight) << 27900.f;
    }
    void arrowsTestTheBoundsBeforeTheMove() {
        QFETCH(float, left);
        QFETCH(int, key);
        QFETCH(float, expected);
        AtTheControls c;
        c.world.sprites.Unit(0).Left = left;
        KeyDown(c.game, static_cast<KeyCode>(key));
        QCOMPARE(c.Ship(0).Left, expected);
    }

    void steeringASwayingShipMovesItsSwayBase() {
        AtTheControls c;
        c.world.Players(0).swaying = true;
        c.world.sprites.Unit(0).Left = 1000;
        KeyDown(c.game, KeyRight);
        QCOMPARE(c.world.main.SwayBaseX(0), int32_t(1450));
        MouseMove(c.game, 5000.5f);
        QCOMPARE(c.world.main.SwayBaseX(0), int32_t(4550));
    }

    void singlePlayerSteersOneShipWithBothDevices() {
        AtTheControls c;
        MouseMove(c.game, 6000);
        QCOMPARE(c.Ship(0).Left, 6000.f - 450);
        KeyDown(c.game, KeyLeft);
        QCOMPARE(c.Ship(0).Left, 5100.f);
        MouseDown(c.game);
        KeyDown(c.game, KeyEnter);
        QVERIFY(c.world.Lasers(1).active && c.world.Lasers(2).active);
        QCOMPARE(c.world.sprites.img_plLaser(2).Left, 5100.f + 450);
    }

    void twoPlayersSplitKeyboardAndMouse() {
        AtTheControls c(GameMode{true, false, false});
        MouseMove(c.game, 9000);
        QCOMPARE(c.Ship(1).Left, 8550.f);
        QCOMPARE(c.Ship(0).Left, 360.f);
        MouseDown(c.game);
        QCOMPARE(c.world.sprites.img_plLaser(1).Left, 8550.f + 450);
    }

    void deadOrStoppedShipsDoNotObey() {
        AtTheControls c;
        c.world.Players(0).alive = false;
        KeyDown(c.game, KeyRight);
        MouseMove(c.game, 9000);
        MouseDown(c.game);
        QCOMPARE(c.Ship(0).Left, 360.f);
        QVERIFY(!c.world.Lasers(1).active);
    }

    void typedCodesShowTheirBoxes() {
        AtTheControls c;
        c.Type("xxPLUMBOyy");
        QVERIFY(c.world.DebugMode);
        c.Type("plumbo");
        QVERIFY(!c.world.DebugMode);
        QCOMPARE(c.boxes.shown,
                 (std::vector<std::string>{"Debug mode enabled!", "Debug mode disabled!"}));
        QCOMPARE(c.world.main.TypedKeys, std::string());
    }

    void cheatBringsASecondShipIntoSinglePlayer() {
        AtTheControls c;
        c.Type("sturdyox");
        QCOMPARE(c.boxes.shown, std::vector<std::string>{"CHEATER!"});
        for (int k = 0; k <= 1; ++k) {
            QCOMPARE(c.world.Players(k).lives, int16_t(100));
            QVERIFY(c.world.Players(k).alive && c.world.Players(k).inGame);
            QVERIFY(c.Ship(k).Visible);
        }
        MouseMove(c.game, 9000); // nothing steers the second ship
        QCOMPARE(c.Ship(1).Left, 1920.f);
    }

    void swayCodeTwiceLeavesTheShipsSwaying() {
        AtTheControls c;
        c.world.sprites.Unit(0).Left = 2000;
        c.world.Players(0).swayPhase = 2;
        c.Type("hazefy");
        QVERIFY(c.world.Players(0).swaying && c.world.Players(1).swaying);
        QCOMPARE(c.world.main.SwayBaseX(0), int32_t(2000));
        QCOMPARE(c.world.Players(0).swayPhase, 0.f);
        c.Type("hazefy");
        QCOMPARE(c.boxes.shown,
                 (std::vector<std::string>{"Stoned mode enabled!", "Stoned mode disabled!"}));
        QVERIFY(c.world.Players(0).swaying && c.world.Players(1).swaying);
    }

    void codesWorkWhileTheTickStands() {
        AtTheControls c;
        c.MainAutomation.enabled = false;
        c.Type("plumbo");
        QVERIFY(c.world.DebugMode);
        QVERIFY(!c.MainAutomation.enabled);
    }

    // Firing into a taken laser slot drops the rest of that shot; the key or click that fired it
    // does no harm, and the next shot flies.
    void shotIntoATakenLaserSlotIsDroppedAtTheControls_data() {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("Enter") << false;
        QTest::newRow("mouse button") << true;
    }
    void shotIntoATakenLaserSlotIsDroppedAtTheControls() {
        QFETCH(bool, mouse);
        AtTheControls c;
        c.world.main.LaserSlot = 15999;
        c.world.TripleShot = true; // slot 16000, then slot 0, which is always taken
        const auto fire = [&] { mouse ? MouseDown(c.game) : KeyDown(c.game, KeyEnter); };
        fire();
        QVERIFY(c.world.Lasers(16000).active);
        QVERIFY(!c.world.Lasers(0).active && !c.world.sprites.img_plLaser.IsLoaded(1));
        fire(); // the next shot takes slots 1 to 3
        QVERIFY(c.world.Lasers(1).active && c.world.Lasers(3).active);
    }
};

QTEST_GUILESS_MAIN(InputTest)
#include "tst_input.moc"
