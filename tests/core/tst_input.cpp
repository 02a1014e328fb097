/*
 * Feeds key, mouse and held-arrow events into a game that has begun. It then checks how the ships,
 * the lasers, the main tick, the message boxes and the network link respond. The held-arrow tests
 * replay a script of timed events through HoldArrow, LetGoArrow, LetGoArrows and SteerHeldArrow,
 * with Pictures filling in the screen refreshes between those events. Typed codes go in one
 * character at a time through KeyPress. Each test builds its own AtTheControls fixture, so no
 * state carries over from one test to the next.
 */
#include "Fakes.h"
#include "core/GameStart.h"
#include "core/Input.h"
#include "core/Tick.h"
#include "net/GameLink.h"

#include <QtTest>

namespace {

// The pictures of a 60 Hz screen from `fromMs` to `toMs`, as steps of a held-arrow script.
QString Pictures(double toMs, double fromMs = 0) {
    QStringList steps;
    // Emits one step per 1/60 s after fromMs, up to and including toMs. The 1e-6 slack keeps a
    // step whose time lands on toMs despite rounding, so Pictures(1000) gives 60 steps, the last
    // at 1000.
    for (int n = 1; fromMs + n * 1000.0 / 60 <= toMs + 1e-6; ++n)
        steps << QString("%1 >").arg(fromMs + n * 1000.0 / 60);
    return steps.join(';');
}

struct AtTheControls : TestGame {
    // The mode is set before Begin(0.5), so the game starts in it; the default GameMode plays as
    // one player on one computer.
    explicit AtTheControls(GameMode mode = {}) {
        world.Mode = mode;
        Begin(0.5);
    }
    void Type(const std::string& text) {
        // Each character is its own key press, so a code is recognised from the run of keys typed.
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
        // Lasers(1) is where the first shot of the game would land.
        QVERIFY(!c.world.Lasers(1).active);
    }

    void pauseStopsTheTickWhileTheBoxIsOpen() {
        AtTheControls c;
        bool tickDuringBox = true;
        // The fake box calls whileOpen while it stands, which records whether the tick was running
        // at that moment.
        c.boxes.whileOpen = [&](const std::string&) { tickDuringBox = c.MainAutomation.enabled; };
        KeyDown(c.game, KeyP);
        QCOMPARE(c.boxes.shown, std::vector<std::string>{"PAUSE MODE"});
        QVERIFY(!tickDuringBox);
        // Once the box closes, the tick runs again.
        QVERIFY(c.MainAutomation.enabled);
    }

    void pauseDoesNothingInANetworkGame() {
        AtTheControls c(GameMode{false, true, true});
        // The tick is set running by hand, so the check below shows that P leaves it running.
        c.MainAutomation.enabled = true;
        KeyDown(c.game, KeyP);
        QVERIFY(c.boxes.shown.empty());
        QVERIFY(c.MainAutomation.enabled);
    }

    // A held arrow moves the keyboard ship steadily: each picture as far as the time since the
    // last, from the press, and not a step after it is let go. The script is a list of
    // (milliseconds, event): + presses, - lets go, > steers to that time, x loses the keyboard.
    void heldArrowsGlideAndStop_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<float>("startLeft");
        QTest::addColumn<float>("expected");
        const float second = HeldArrowTwipsPerSecond; // 11250 twips, 750 pixels
        // One picture's step at 60 Hz: 11250 / 60 = 187.5 twips.
        const float picture = second / 60;
        QTest::newRow("the first picture after the press")
            << "0 +R;" + Pictures(1000.0 / 60) << 1000.f << 1000 + picture;
        QTest::newRow("held a second, picture by picture")
            << "0 +R;" + Pictures(1000) << 1000.f << 1000 + second;
        // Letting go at 510 counts the 10 ms after the 500 ms picture too, 0.51 s in all, and the
        // pictures after it add nothing.
        QTest::newRow("let go stops at once")
            << "0 +R;" + Pictures(500) + ";510 -R;" + Pictures(1000, 510) << 1000.f
            << 1000 + second * 0.51f;
        QTest::newRow("a repeat of the held key changes nothing")
            << "0 +L;" + Pictures(100) + ";100 +L;100 +L;" + Pictures(200, 100) << 5000.f
            << 5000 - second / 5;
        QTest::newRow("nor does a repeat that lets go and presses again in one breath")
            << "0 +R;" + Pictures(700) + ";700 -R;700.1 +R;" + Pictures(1000, 700.1) + ";1000.1 >"
            << 1000.f << 1000 + second;
        QTest::newRow("the newest of two wins, the older takes over when it goes")
            << "0 +L;" + Pictures(200) + ";200 +R;" + Pictures(300, 200) + ";300 -R;" +
                   Pictures(600, 300)
            << 10000.f << 10000 - second / 5 + second / 10 - second * 3 / 10;
        QTest::newRow("the older let go while the newest is held")
            << "0 +L;0 +R;" + Pictures(100) + ";100 -L;" + Pictures(500, 100) << 10000.f
            << 10000 + second / 2;
        QTest::newRow("the keyboard lost while held")
            << "0 +R;" + Pictures(100) + ";100 x;" + Pictures(1000, 100) << 1000.f
            << 1000 + second / 10;
        QTest::newRow("a late picture moves one tick's way at most")
            << "0 +R;5000 >" << 1000.f << 1000 + second * TickMs / 1000;
        QTest::newRow("stops within a step past the left edge")
            << "0 +L;" + Pictures(1000) << 300.f << 300 - 2 * picture;
        QTest::newRow("stops at the right edge, as the bounds stand before each step")
            << "0 +R;" + Pictures(1000) << 27850.f << 27850 + picture;
    }
    void heldArrowsGlideAndStop() {
        QFETCH(QString, script);
        QFETCH(float, startLeft);
        QFETCH(float, expected);
        AtTheControls c;
        c.world.sprites.Unit(0).Left = startLeft;
        for (const QString& step : script.split(';')) {
            const QStringList parts = step.split(' ');
            const double at = parts[0].toDouble();
            const QString what = parts[1];
            // Only the + and - steps read L or R; other events fall to KeyRight, which their
            // branches ignore.
            const KeyCode arrow = what.endsWith('L') ? KeyLeft : KeyRight;
            if (what.startsWith('+'))
                HoldArrow(c.game, arrow, at);
            else if (what.startsWith('-'))
                LetGoArrow(c.game, arrow, at);
            else if (what == "x")
                LetGoArrows(c.game);
            else
                SteerHeldArrow(c.game, at);
        }
        // Half a twip of slack absorbs the rounding of many float steps such as 187.5.
        QVERIFY2(std::abs(c.Ship(0).Left - expected) < 0.5,
                 qPrintable(QString("at %1, expected %2").arg(c.Ship(0).Left).arg(expected)));
    }

    // However often the pictures steer the ship, a network peer hears of it once a tick.
    void heldArrowTellsThePeerOnceATick() {
        AtTheControls c(GameMode{false, true, false}); // a guest, connecting
        c.sckNet.Establish();
        // Clears whatever the start of the link sent, so only the steering's messages are counted.
        c.sckNet.sent.clear();
        c.MainAutomation.enabled = true;
        HoldArrow(c.game, KeyRight, 0);
        for (int picture = 1; picture <= 3; ++picture)
            SteerHeldArrow(c.game, picture * 1000.0 / 60);
        // Steering alone sends nothing; only TellHeldArrowMoves sends.
        QVERIFY(c.sckNet.sent.empty());
        TellHeldArrowMoves(c.game);
        QCOMPARE(c.sckNet.sent, std::vector<std::string>{PositionMessage(c.Ship(0).Left)});
        LetGoArrow(c.game, KeyRight, 60); // the last 10 ms of the hold
        TellHeldArrowMoves(c.game);
        TellHeldArrowMoves(c.game); // nothing moved since
        // The second tell sends the move of the last 10 ms, and the third finds no move, so two
        // messages in all.
        QCOMPARE(c.sckNet.sent.size(), size_t(2));
    }

    void steeringASwayingShipMovesItsSwayBase() {
        AtTheControls c;
        c.world.Players(0).swaying = true;
        c.world.sprites.Unit(0).Left = 1000;
        HoldArrow(c.game, KeyRight, 0);
        SteerHeldArrow(c.game, 20); // 225 twips on
        QCOMPARE(c.world.play.SwayBaseX(0), int32_t(1225));
        MouseMove(c.game, 5000.5f);
        // 5000.5 - 450 = 4550.5, which rounds (ties to even) to 4550.
        QCOMPARE(c.world.play.SwayBaseX(0), int32_t(4550));
    }

    void singlePlayerSteersOneShipWithBothDevices() {
        AtTheControls c;
        MouseMove(c.game, 6000);
        // The mouse centres the ship: Left is the mouse x minus 450.
        QCOMPARE(c.Ship(0).Left, 6000.f - 450);
        HoldArrow(c.game, KeyLeft, 0);
        SteerHeldArrow(c.game, 20);
        QCOMPARE(c.Ship(0).Left, 5550.f - 225);
        MouseDown(c.game);
        KeyDown(c.game, KeyEnter);
        QVERIFY(c.world.Lasers(1).active && c.world.Lasers(2).active);
        // Both the click and Enter fired single shots from the unmoved ship, so slots 1 and 2
        // share one Left.
        QCOMPARE(c.world.sprites.img_plLaser(2).Left, c.world.sprites.img_plLaser(1).Left);
    }

    void twoPlayersSplitKeyboardAndMouse() {
        AtTheControls c(GameMode{true, false, false});
        MouseMove(c.game, 9000);
        // The mouse steers ship 1, while ship 0 stays at its start of 360.
        QCOMPARE(c.Ship(1).Left, 8550.f);
        QCOMPARE(c.Ship(0).Left, 360.f);
        MouseDown(c.game);
        // Ship 1's shot starts at its Left plus 450.
        QCOMPARE(c.world.sprites.img_plLaser(1).Left, 8550.f + 450);
    }

    void deadOrStoppedShipsDoNotObey() {
        AtTheControls c;
        c.world.Players(0).alive = false;
        HoldArrow(c.game, KeyRight, 0);
        SteerHeldArrow(c.game, 500);
        MouseMove(c.game, 9000);
        MouseDown(c.game);
        // Neither device moved the dead ship from its start of 360.
        QCOMPARE(c.Ship(0).Left, 360.f);
        QVERIFY(!c.world.Lasers(1).active);
    }

    void typedCodesShowTheirBoxes() {
        AtTheControls c;
        // The code is found among the surrounding keys, whatever their case.
        c.Type("xxPLUMBOyy");
        QVERIFY(c.world.DebugMode);
        c.Type("plumbo");
        QVERIFY(!c.world.DebugMode);
        QCOMPARE(c.boxes.shown,
                 (std::vector<std::string>{"Debug mode enabled!", "Debug mode disabled!"}));
        // Nothing typed is left over once the last code matched.
        QCOMPARE(c.world.play.TypedKeys, std::string());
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
        // Ship 1 stays at 1920 while the mouse moves.
        QCOMPARE(c.Ship(1).Left, 1920.f);
    }

    void swayCodeTwiceLeavesTheShipsSwaying() {
        AtTheControls c;
        c.world.sprites.Unit(0).Left = 2000;
        c.world.Players(0).swayPhase = 2;
        c.Type("hazefy");
        QVERIFY(c.world.Players(0).swaying && c.world.Players(1).swaying);
        // The sway base takes the ship's Left, and the phase restarts at 0.
        QCOMPARE(c.world.play.SwayBaseX(0), int32_t(2000));
        QCOMPARE(c.world.Players(0).swayPhase, 0.f);
        c.Type("hazefy");
        QCOMPARE(c.boxes.shown,
                 (std::vector<std::string>{"Stoned mode enabled!", "Stoned mode disabled!"}));
        // The second entry of the code reports the mode as off, yet both ships keep swaying.
        QVERIFY(c.world.Players(0).swaying && c.world.Players(1).swaying);
    }

    void codesWorkWhileTheTickStands() {
        AtTheControls c;
        c.MainAutomation.enabled = false;
        c.Type("plumbo");
        QVERIFY(c.world.DebugMode);
        // Typing a code does not start the tick.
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
        c.world.play.LaserSlot = 15999;
        c.world.TripleShot = true; // slot 16000, then slot 0, which is always taken
        const auto fire = [&] { mouse ? MouseDown(c.game) : KeyDown(c.game, KeyEnter); };
        fire();
        QVERIFY(c.world.Lasers(16000).active);
        // The triple's second laser fell on slot 0 and was dropped along with the third, so slot 1
        // never loaded.
        QVERIFY(!c.world.Lasers(0).active && !c.world.sprites.img_plLaser.IsLoaded(1));
        fire(); // the next shot takes slots 1 to 3
        QVERIFY(c.world.Lasers(1).active && c.world.Lasers(3).active);
    }
};

QTEST_GUILESS_MAIN(InputTest)
#include "tst_input.moc"
