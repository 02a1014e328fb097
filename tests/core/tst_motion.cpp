// The pictures between two ticks: what a tick moved slides from where the tick found it to where it
// left it; what the tick loaded, showed or placed, and whatever changed after it, is drawn where it
// is. The game window takes those pictures at the display's beat while something is on its way,
// and none when nothing moves.

#include "Fakes.h"
#include "PlacedEnemy.h"
#include "RealGameWindow.h"
#include "core/Combat.h"
#include "core/Input.h"
#include "core/NetworkPlay.h"
#include "core/Tick.h"
#include "level/Interlude.h"
#include "net/BattleLines.h"
#include "net/GameLink.h"
#include "platform/FramePacer.h"

#include <QtTest>
#include <algorithm>
#include <functional>

namespace {

size_t PoolIndex(const Scene& scene, const SpritePool& pool) {
    const std::vector<SpritePool*>& pools = scene.Pools();
    return static_cast<size_t>(std::find(pools.begin(), pools.end(), &pool) - pools.begin());
}

// A game under way whose ticks a pacer sees, as the game window's does. Every draw is 0.5: spawns
// in the middle of the screen, no radio, a hit ship dies.
struct Watched : TestGame {
    FakeFrameClock clock; // the ticks end at 1000 ms
    FramePacer pacer{TickMs};

    explicit Watched(const std::vector<std::vector<ScriptInstr>>& levels = {{}},
                     GameMode mode = {}) {
        world.Mode = mode;
        WriteGameFile(GameFileBytes(levels));
        Begin(0.5);
        random.otherwise = 0.5;
    }
    // `during`: what reaches the game while the tick runs. A box that the tick opens runs the
    // event loop until it is answered, and lets the mouse and the network peer's lines in.
    void Tick(const std::function<void()>& during = {}) {
        pacer.Tick(world.sprites.scene, clock, [&] {
            GameTick(game);
            if (during)
                during();
        });
    }
    // A guest whose host has started the game; `battle`: the host speaks the shared battle's
    // lines.
    void JoinHost(bool battle) {
        sckNet.Establish();
        Receive(StartMessage());
        if (battle)
            Receive(BattleHelloMessage());
    }
    void Receive(const std::string& text) {
        sckNet.received += text;
        ReceiveFromPeer(game);
    }
    // The sprite as the picture `progress` of the way from the last tick's start to its end draws
    // it.
    Sprite DrawnAt(double progress, SpritePool& pool, int index) {
        const SceneMotion& motion = pacer.MotionAt(clock.now + progress * TickMs);
        return motion.Drawn(PoolIndex(world.sprites.scene, pool), index, pool(index));
    }
};

// Counts the paints of a window.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& window) { window.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The picture the window shows now has the ship of the top row centred on pixel column x: its
// box, 60 x 66 pixels at Top 200 twips, is well lit.
bool ShipDrawnAt(WndMain& window, int x) {
    const QRect box(x - 30, 13, 60, 66);
    QImage picture(box.size(), QImage::Format_ARGB32);
    window.render(&picture, QPoint(), QRegion(box));
    int lit = 0;
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px)
            lit += qGray(picture.pixel(px, py)) > 100;
    return lit > 200;
}

// A game with the real game window and its tick, its pictures timed by the test's clock.
struct Shown : WithRealGameWindow {
    FakeFrameClock clock;
    explicit Shown(const std::vector<std::vector<ScriptInstr>>& levels = {{}}) {
        window.UseClock(clock);
        WriteGameFile(GameFileBytes(levels));
        random.otherwise = 0.5;
        StartGame(game);
    }
};

// One sprite a test follows through a tick, along the axis it moves on.
struct Followed {
    const char* what;
    SpritePool* pool;
    int index;
    float Sprite::*axis;
};

// A sprite on the screen, and where it stood before the rules put it elsewhere.
struct Jumped {
    const char* what;
    SpritePool* pool;
    int index;
    float fromLeft, fromTop;
};

Jumped StandingNow(const char* what, SpritePool& pool, int index) {
    return {what, &pool, index, pool(index).Left, pool(index).Top};
}

// A way the rules put sprites on the screen elsewhere in a tick: `before` sets the game up and
// names the sprites that will jump, `during` is what reaches the game while the tick runs.
struct JumpCase {
    const char* what;
    GameMode mode;
    std::vector<Jumped> (*before)(Watched&);
    void (*during)(Watched&);
};

const JumpCase Jumps[] = {
    {"a ship's death",
     {},
     [](Watched& w) {
         GameSprites& sprites = w.world.sprites;
         // An explosion still shows from an earlier death, as the typed code that brings the
         // ships back leaves it; the new death shows it where the ship dies.
         Sprite& explosion = sprites.img_plExpl(0);
         Place(explosion, 20000, 4000);
         explosion.Visible = true;
         SpawnEnemyLaser(w.world, 700, 800); // over the ship: it dies
         return std::vector<Jumped>{StandingNow("the ship, above the top edge", sprites.Unit, 0),
                                    StandingNow("its explosion", sprites.img_plExpl, 0)};
     },
     nullptr},
    {"the mouse ship, steered while a box is up",
     {},
     [](Watched& w) {
         return std::vector<Jumped>{StandingNow("the ship", w.world.sprites.Unit, 0)};
     },
     [](Watched& w) { MouseMove(w.game, 20000); }},
    {"the network peer's ship, at its line's word", GameMode{false, true, false},
     [](Watched& w) {
         w.JoinHost(false);
         return std::vector<Jumped>{StandingNow("the host's ship", w.world.sprites.Unit, 1)};
     },
     [](Watched& w) { w.Receive(PositionMessage(20000)); }},
    {"an enemy at the host's word", GameMode{false, true, false},
     [](Watched& w) {
         w.JoinHost(true);
         PlaceEnemy(w.world, PlacedEnemy().Slot(1).Left(5000).Top(9000));
         return std::vector<Jumped>{StandingNow("the enemy", w.world.sprites.EnemyPool(0), 1)};
     },
     [](Watched& w) {
         w.Receive(EnemyStateMessage(w.world.link.tick, 1, 0, 20000, 6000, 0,
                                     w.world.Enemies(1).hitPoints));
     }},
};

} // namespace

class MotionTest : public QObject {
    Q_OBJECT
private slots:
    // Every kind of move the tick makes, each seen at the tick's start, a quarter, halfway and its
    // end.
    void movesAreDrawnAsFarAsTheTimeSinceTheTick() {
        Watched w;
        World& world = w.world;
        GameSprites& sprites = world.sprites;
        FireShot(w.game, ShipOfPlayer0);      // laser slot 1, falling
        SpawnEnemyLaser(world, 20000, 12000); // slot 2, rising
        PlaceEnemy(world, PlacedEnemy().Slot(3).Left(10000).Top(9000).Speed(100));
        world.Players(0).swaying = true; // swings right of where it stands
        world.play.SwayBaseX(0) = 360;
        world.Players(0).swayPhase = 1;
        PlayerRec& second = world.Players(1); // dead, sliding back in
        second.inGame = true;
        second.lives = 3;
        second.respawnTicks = 5;
        sprites.Unit(1).Top = 5 * 40 + RespawnStartTop;
        sprites.Unit(1).Visible = true;
        const Followed moves[] = {
            {"player laser", &sprites.img_plLaser, 1, &Sprite::Top},
            {"enemy laser", &sprites.img_enLaser, 2, &Sprite::Top},
            {"rising enemy", &sprites.picEnemy1, 3, &Sprite::Top},
            {"swaying ship", &sprites.Unit, 0, &Sprite::Left},
            {"ship sliding back in", &sprites.Unit, 1, &Sprite::Top},
        };
        std::vector<float> before;
        for (const Followed& f : moves)
            before.push_back((*f.pool)(f.index).*f.axis);
        w.Tick();
        for (size_t m = 0; m < std::size(moves); ++m) {
            const Followed& f = moves[m];
            const Sprite& now = (*f.pool)(f.index);
            const float after = now.*f.axis;
            QVERIFY2(after != before[m], f.what);
            QCOMPARE(w.DrawnAt(0, *f.pool, f.index).*f.axis, before[m]);
            QCOMPARE(w.DrawnAt(0.5, *f.pool, f.index).*f.axis, (before[m] + after) / 2);
            QVERIFY2(qAbs(w.DrawnAt(0.25, *f.pool, f.index).*f.axis -
                          (before[m] + (after - before[m]) / 4)) < 0.01f,
                     f.what);
            QCOMPARE(w.DrawnAt(1, *f.pool, f.index).*f.axis, after);
            // Past the tick's end, and on a clock gone wrong, it stays where the tick left it.
            QCOMPARE(w.DrawnAt(7, *f.pool, f.index).*f.axis, after);
            QCOMPARE(w.DrawnAt(-1, *f.pool, f.index).*f.axis, before[m]);
            // Only the axis it moved on changes.
            const float Sprite::*other = f.axis == &Sprite::Top ? &Sprite::Left : &Sprite::Top;
            QCOMPARE(w.DrawnAt(0.5, *f.pool, f.index).*other, now.*other);
        }
        QVERIFY(w.pacer.Moving()); // halfway, as the last picture drew it
        w.pacer.MotionAt(w.clock.now + TickMs);
        QVERIFY(!w.pacer.Moving());
    }

    // A ship that dies in the tick is above the top edge at once, its explosion where it died; an
    // enemy that comes into view, a laser an enemy fires and an enemy's explosion all show where
    // the rules put them; a laser that hits is gone.
    void whatTheTickPlacesIsDrawnWhereItIs() {
        Watched w;
        World& world = w.world;
        GameSprites& sprites = world.sprites;
        world.EnemiesFire = true;
        SpawnEnemyLaser(world, 700, 800); // laser slot 1, over the ship: it dies
        // Slot 3 comes into view at the bottom edge; slot 4 has one hit point and a player laser
        // under it; slot 5 hangs above the ship and fires.
        EnemyRec& rising = PlaceEnemy(world, PlacedEnemy().Slot(3).Left(10000).Speed(100));
        rising.alive = rising.shown = false;
        sprites.picEnemy1(3).Visible = false;
        sprites.picEnemy1(3).Top = w.screen.height;
        PlaceEnemy(world, PlacedEnemy().Slot(4).Left(5000).Top(3000));
        SpawnPlayerLaser(world, 5100, 2800); // slot 2
        PlaceEnemy(world, PlacedEnemy().Slot(5).Left(400).Top(8000));
        const float shipTop = sprites.Unit(0).Top;

        w.Tick();
        QVERIFY(!world.Players(0).alive);
        QCOMPARE(sprites.Unit(0).Top, RespawnStartTop);
        QVERIFY(shipTop != RespawnStartTop);
        QVERIFY(world.Enemies(3).shown && world.Enemies(4).exploded);
        QVERIFY(!sprites.img_plLaser(2).Visible);
        const int fired = world.play.LaserSlot;
        QCOMPARE(fired, 3);
        const Followed placed[] = {
            {"dead ship", &sprites.Unit, 0, &Sprite::Top},
            {"its explosion", &sprites.img_plExpl, 0, &Sprite::Top},
            {"enemy in view", &sprites.picEnemy1, 3, &Sprite::Top},
            {"enemy's explosion", &sprites.img_enExpl, 4, &Sprite::Top},
            {"enemy's new laser", &sprites.img_enLaser, fired, &Sprite::Top},
        };
        for (const Followed& f : placed)
            for (const double progress : {0.0, 0.5}) {
                const Sprite drawn = w.DrawnAt(progress, *f.pool, f.index);
                const Sprite& now = (*f.pool)(f.index);
                QVERIFY2(drawn.Left == now.Left && drawn.Top == now.Top, f.what);
            }
    }

    // The player's steering, a new shot and a new level start all show in the next picture where
    // the rules put them, halfway through a tick or not.
    void whatChangesAfterTheTickIsDrawnAtOnce() {
        Watched w({{KillAdvance(1)}, {}});
        World& world = w.world;
        GameSprites& sprites = world.sprites;
        world.Players(0).swaying = true;
        world.play.SwayBaseX(0) = 360;
        world.Players(0).swayPhase = 1;
        FireShot(w.game, ShipOfPlayer0); // laser slot 1, on its way down
        w.Tick();
        QVERIFY(w.DrawnAt(0.5, sprites.Unit, 0).Left != sprites.Unit(0).Left); // swinging

        MouseMove(w.game, 9000);
        for (const double progress : {0.0, 0.5, 1.0})
            QCOMPARE(w.DrawnAt(progress, sprites.Unit, 0).Left,
                     9000 - world.play.HalfUnitWidth); // centred on the pointer
        HoldArrow(w.game, KeyRight, 0);
        SteerHeldArrow(w.game, 20);
        QCOMPARE(w.DrawnAt(0.5, sprites.Unit, 0).Left, 9000 - world.play.HalfUnitWidth + 225);
        MouseDown(w.game); // slot 2
        QCOMPARE(w.DrawnAt(0.5, sprites.img_plLaser, 2).Top, sprites.img_plLaser(2).Top);
        QVERIFY(w.DrawnAt(0.5, sprites.img_plLaser, 1).Top != sprites.img_plLaser(1).Top);

        // The tick's laser kills the one enemy level 1 needs: the level ends inside the tick,
        // and the next starts between ticks. Its first enemies take the slots of the last
        // level's: each shows where it comes into view, never sliding from the old one's place.
        world.Players(0).swaying = false;
        PlaceEnemy(world, PlacedEnemy().Slot(1).Left(5000).Top(9000).Speed(100));
        PlaceEnemy(world, PlacedEnemy().Slot(3).Left(20000).Top(4000));
        SpawnPlayerLaser(world, 20100, 3800);
        w.Tick();
        QVERIFY(w.wndNextLevel.visible);
        ResumeAfterInterlude(w.game);
        for (SpritePool* pool : sprites.scene.Pools())
            for (const int i : pool->LoadedIndices()) {
                const Sprite drawn = w.DrawnAt(0.5, *pool, i);
                QVERIFY(drawn.Left == (*pool)(i).Left && drawn.Top == (*pool)(i).Top);
            }
        int ticks = 0;
        while (!world.Enemies(1).shown && ++ticks < 60)
            w.Tick();
        QVERIFY2(world.Enemies(1).shown, "the new level's first enemy comes into view");
        QCOMPARE(w.DrawnAt(0.5, sprites.picEnemy1, 1).Top, sprites.picEnemy1(1).Top);
        w.Tick(); // and from there it rises as any other
        QVERIFY(w.DrawnAt(0.5, sprites.picEnemy1, 1).Top > sprites.picEnemy1(1).Top);
    }

    // A sprite on the screen that the rules put elsewhere, by their tick or by what reaches them
    // while it runs, is drawn there from the first picture on, never on its way from the old
    // place; a laser that the same tick moved slides as ever.
    void aSpriteThatJumpsIsNeverDrawnOnTheWay_data() {
        QTest::addColumn<int>("jump");
        for (size_t j = 0; j < std::size(Jumps); ++j)
            QTest::newRow(Jumps[j].what) << static_cast<int>(j);
    }
    void aSpriteThatJumpsIsNeverDrawnOnTheWay() {
        QFETCH(int, jump);
        const JumpCase& c = Jumps[jump];
        Watched w({{}}, c.mode);
        const std::vector<Jumped> jumped = c.before(w);
        SpritePool& lasers = w.world.sprites.img_plLaser;
        SpawnPlayerLaser(w.world, 25000, 3000);
        const int laser = w.world.play.LaserSlot;
        w.Tick([&] {
            if (c.during)
                c.during(w);
        });
        for (const Jumped& j : jumped) {
            const Sprite& now = (*j.pool)(j.index);
            QVERIFY2(now.Visible && (now.Left != j.fromLeft || now.Top != j.fromTop), j.what);
            for (const double progress : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                const Sprite drawn = w.DrawnAt(progress, *j.pool, j.index);
                QVERIFY2(drawn.Left == now.Left && drawn.Top == now.Top,
                         qPrintable(QString("%1 drawn at %2, %3 %4 of the tick's way from %5, %6 "
                                            "to %7, %8")
                                        .arg(j.what)
                                        .arg(drawn.Left)
                                        .arg(drawn.Top)
                                        .arg(progress)
                                        .arg(j.fromLeft)
                                        .arg(j.fromTop)
                                        .arg(now.Left)
                                        .arg(now.Top)));
            }
        }
        QCOMPARE(w.DrawnAt(0.5, lasers, laser).Top, 3000 + PlayerLaserSpeed / 2.f);
    }

    // While the tick's moves are on their way, the pictures fall on the display's beat counted
    // from the tick. The one that would fall on the next tick is that tick's own; should it not
    // come, one last picture half a beat later shows where this one left everything. A held arrow
    // wants a picture a beat on, whichever is sooner; with nothing on its way, none is due.
    void picturesFallOnTheDisplaysBeat_data() {
        QTest::addColumn<double>("perSecond");
        QTest::addColumn<bool>("moving");
        QTest::addColumn<bool>("arrowHeld");
        QTest::addColumn<double>("takenAt"); // ms after the tick
        QTest::addColumn<double>("nextAt");  // ms after the tick; NaN: none is due
        const double none = qQNaN();
        QTest::newRow("the first picture") << 60.0 << true << false << 0.0 << 1000.0 / 60;
        QTest::newRow("between two beats") << 60.0 << true << false << 20.0 << 2000.0 / 60;
        QTest::newRow("just past a beat") << 60.0 << true << false << 17.0 << 2000.0 / 60;
        QTest::newRow("the next tick's beat left to it")
            << 60.0 << true << false << 34.0 << 50 + 500.0 / 60;
        QTest::newRow("at 144 a second") << 144.0 << true << false << 10.0 << 2000.0 / 144;
        QTest::newRow("at 144, the last beat")
            << 144.0 << true << false << 44.0 << 50 + 500.0 / 144;
        QTest::newRow("the tick's way all shown") << 60.0 << true << false << 50.0 << none;
        QTest::newRow("nothing moved") << 60.0 << false << false << 0.0 << none;
        QTest::newRow("an arrow held, nothing moved")
            << 60.0 << false << true << 10.0 << 10 + 1000.0 / 60;
        QTest::newRow("an arrow held sooner than the last beat")
            << 60.0 << true << true << 34.0 << 34 + 1000.0 / 60;
        QTest::newRow("the beat sooner than an arrow held")
            << 60.0 << true << true << 20.0 << 2000.0 / 60;
        QTest::newRow("an arrow held past the tick's way")
            << 60.0 << true << true << 70.0 << 70 + 1000.0 / 60;
    }
    void picturesFallOnTheDisplaysBeat() {
        QFETCH(double, perSecond);
        QFETCH(bool, moving);
        QFETCH(bool, arrowHeld);
        QFETCH(double, takenAt);
        QFETCH(double, nextAt);
        Scene scene;
        SpritePool pool(scene, "laser", "laser.svg", 0, 75, 390);
        pool(0).Visible = true;
        FakeFrameClock clock;
        FramePacer pacer(TickMs);
        pacer.Tick(scene, clock, [&] { pool(0).Top += moving ? 390 : 0; });
        const double period = FramePacer::PeriodMs(perSecond);
        pacer.MotionAt(clock.now + takenAt);
        const std::optional<double> next =
            pacer.PictureTaken(clock.now + takenAt, period, arrowHeld);
        QCOMPARE(next.has_value(), !qIsNaN(nextAt));
        if (next)
            QCOMPARE(*next - clock.now, nextAt);
        // A change waits for the display to have time for the picture that shows it.
        QCOMPARE(pacer.FreeAtMs(period), clock.now + takenAt + period);
    }

    // The display's own beat where it tells a believable one; 60 a second otherwise.
    void theDisplaysBeat_data() {
        QTest::addColumn<double>("perSecond");
        QTest::addColumn<double>("periodMs");
        QTest::newRow("60") << 60.0 << 1000.0 / 60;
        QTest::newRow("144") << 144.0 << 1000.0 / 144;
        QTest::newRow("20, the fewest believed") << 20.0 << 50.0;
        QTest::newRow("500, the most believed") << 500.0 << 2.0;
        QTest::newRow("none told") << 0.0 << 1000.0 / 60;
        QTest::newRow("19") << 19.0 << 1000.0 / 60;
        QTest::newRow("501") << 501.0 << 1000.0 / 60;
        QTest::newRow("not a number") << qQNaN() << 1000.0 / 60;
    }
    void theDisplaysBeat() {
        QFETCH(double, perSecond);
        QFETCH(double, periodMs);
        QCOMPARE(FramePacer::PeriodMs(perSecond), periodMs);
    }

    // The window's timer waits for the soonest picture asked for: a later or as early an ask
    // leaves it, a sooner one sets it again, and once it is stopped any ask sets it. It waits
    // whole milliseconds, never less than none nor more than a second. A first change shows at
    // once.
    void theTimerWaitsForTheSoonestPicture() {
        FramePacer pacer(TickMs);
        QVERIFY(pacer.FreeAtMs(1000.0 / 60) <= 0);
        const auto ask = [&](double at, double now) { return pacer.Ask(at, now).value_or(-1); };
        QCOMPARE(ask(1020, 1000), 20);
        QCOMPARE(ask(1030, 1005), -1);
        QCOMPARE(ask(1020, 1005), -1);
        QCOMPARE(ask(1010.5, 1005), 6);
        pacer.Stop();
        QCOMPARE(ask(1030, 1005), 25);
        pacer.Stop();
        QCOMPARE(ask(990, 1000), 0);
        pacer.Stop();
        QCOMPARE(ask(5000, 1000), 1000);
    }

    // While a laser flies, pictures come between the ticks: more than one a tick. The clock is
    // the real one; the laser's way counts the ticks.
    void picturesComeBetweenTheTicks() {
        WithRealGameWindow t;
        t.random.otherwise = 0.5;
        StartGame(t.game);
        MouseDown(t.game);
        const Sprite& laser = t.world.sprites.img_plLaser(1);
        const float fired = laser.Top;
        QTRY_VERIFY(laser.Top > fired); // the first tick has moved it
        PaintCounter counter(t.window);
        const float from = laser.Top;
        QTest::qWait(400);
        const float ticks = (laser.Top - from) / PlayerLaserSpeed;
        QVERIFY2(ticks >= 2, qPrintable(QString("%1 ticks").arg(ticks)));
        QVERIFY2(counter.paints >= 2 * ticks,
                 qPrintable(QString("%1 pictures in %2 ticks").arg(counter.paints).arg(ticks)));
    }

    // The ship under the mouse shows at the mouse in the next picture, before the tick that
    // would have moved it there had the drawing waited for the rules. A tick that comes first
    // leaves the try undecided; one of several is always decided in time.
    void theMouseShipIsDrawnAtTheMouseAtOnce() {
        Shown t;
        t.world.Players(0).alive = true;
        FireShot(t.game, ShipOfPlayer0); // something on its way, as in play
        bool decided = false;
        for (int attempt = 0; attempt < 8 && !decided; ++attempt) {
            const int x = 300 + 200 * attempt;
            const int16_t tick = t.world.play.TickCount;
            QTest::mouseMove(&t.window, QPoint(x, 300));
            QCOMPARE(t.world.sprites.Unit(0).Left, x * 15 - t.world.play.HalfUnitWidth);
            QElapsedTimer waited;
            waited.start();
            while (t.world.play.TickCount == tick && waited.elapsed() < 45) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
                decided = ShipDrawnAt(t.window, x) && t.world.play.TickCount == tick;
                if (decided)
                    break;
            }
            QTest::qWait(60); // a tick or two between attempts
        }
        QVERIFY2(decided, "the ship should be drawn at the mouse before the next tick");
    }

    // Paused, in the interlude and on the title: once the last tick's way is shown, no picture is
    // due and none is painted. Idle, the game costs nothing.
    void picturesStopWhenNothingMoves_data() {
        QTest::addColumn<QString>("stop");
        QTest::newRow("pause") << "pause";
        QTest::newRow("interlude") << "interlude";
        QTest::newRow("title") << "title";
    }
    void picturesStopWhenNothingMoves() {
        QFETCH(QString, stop);
        Shown t({{KillAdvance(1)}, {}});
        t.world.Players(0).swaying = true; // the ship swings on every tick, to the last
        MouseDown(t.game);                 // and a laser is on its way
        const Sprite& laser = t.world.sprites.img_plLaser(1);
        const float fired = laser.Top;
        QTRY_VERIFY(laser.Top > fired);
        QVERIFY(t.window.PictureDue()); // the clock stands at the tick's start: all is on its way
        PaintCounter counter(t.window);
        bool stopped = false;
        const auto stopsPicturing = [&] {
            t.clock.now += 100; // past the end of the last tick
            QTRY_VERIFY(!t.window.PictureDue());
            counter.paints = 0;
            QTest::qWait(300);
            QCOMPARE(counter.paints, 0);
            QVERIFY(!t.window.PictureDue());
            stopped = true;
        };
        if (stop == "pause") {
            t.boxes.whileOpen = [&](const std::string& text) {
                if (text == "PAUSE MODE")
                    stopsPicturing();
            };
            QTest::keyClick(&t.window, Qt::Key_P);
            QVERIFY(t.window.MainAutomation().Enabled()); // the box was dismissed: play goes on
        } else if (stop == "interlude") {
            PlaceEnemy(t.world, PlacedEnemy().Slot(3).Left(20000).Top(4000));
            SpawnPlayerLaser(t.world, 20100, 3800);
            QTRY_VERIFY(t.wndNextLevel.visible);
            QVERIFY(!t.window.MainAutomation().Enabled());
            stopsPicturing();
        } else {
            QTest::keyClick(&t.window, Qt::Key_Escape);
            QVERIFY(!t.window.isVisible());
            stopsPicturing();
        }
        QVERIFY(stopped);
    }
};

QTEST_MAIN(MotionTest)
#include "tst_motion.moc"
