// Painting only what changed must leave the very frame a whole repaint paints, at the ticks and at
// the pictures between them.

#include "Fakes.h"
#include "core/Combat.h"
#include "core/FirstSteps.h"
#include "core/Input.h"
#include "core/Status.h"
#include "core/Tick.h"
#include "level/Interlude.h"
#include "windows/GameFrame.h"
#include "windows/StatusOverlay.h"

#include <QPainter>
#include <QtTest>
#include <random>

namespace {

constexpr double TwipsPerPixel = 15;

// A 640 x 480 screen in a game with every enemy kind firing, three advances, and a busy player.
struct Busy : TestGame {
    Busy() {
        screen.width = 640 * TwipsPerPixel;
        screen.height = 480 * TwipsPerPixel;
        wndMain.height = screen.height;
        WriteGameFile(GameFileBytes(
            {{StartSet(EnemyKindsVariable, 5), StartSet(EnemiesFireVariable, 1),
              StartSet(LivesVariable, 50), KillSet(2, TripleShotVariable, 1), KillAdvance(6)},
             {StartSet(EnemyKindsVariable, 3), KillAdvance(6)},
             {StartSet(EnemyKindsVariable, 2)}}));
        // Every draw of the game, spawn tables included, from one seeded sequence.
        std::mt19937 rng(11);
        for (int i = 0; i < 200000; ++i)
            random.script.push_back(std::uniform_real_distribution<double>(0, 1)(rng));
        Begin(0.5);
    }
};

// The player hunts the first enemy in view; with none in view the ship sweeps the screen.
float TargetX(const World& world, int tick) {
    for (int j = world.FirstLiveEnemy; j <= world.SpawnCount; ++j)
        if (const Sprite* enemy = world.Enemies(j).image.Find();
            enemy && enemy->Visible && world.Enemies(j).alive)
            return enemy->Left + enemy->Width / 2;
    return static_cast<float>((tick * 97 % 600 + 20) * TwipsPerPixel);
}

// The picture taken last within `region`, with the status over it when there is one, as the game
// window paints it.
void PaintFrame(QPainter& painter, const SceneFrame& taken, const World& world,
                PictureCache& pictures, StatusOverlay* status, const QRegion& region) {
    PaintGameFrame(painter, taken, world, pictures, region,
                   QSize(painter.device()->width(), painter.device()->height()));
    if (status)
        status->Paint(painter, pictures, region);
}

// The world drawn whole on a fresh frame, as `motion` draws it.
QImage WholeFrame(const World& world, PictureCache& pictures, QSize size,
                  StatusOverlay* status = nullptr, const SceneMotion& motion = SceneMotion()) {
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    SceneFrame taken;
    taken.Take(world.sprites.scene, motion, TwipsPerPixel, frame.rect());
    QPainter painter(&frame);
    PaintFrame(painter, taken, world, pictures, status, QRegion(frame.rect()));
    return frame;
}

} // namespace

class RepaintTest : public QObject {
    Q_OBJECT
private slots:
    // The status changes along the way: lives, kills, levels, and a game over that the typed
    // code for a second ship ends again.
    void partialRepaintsShowWhatAWholeRepaintShows() {
        Busy b;
        PictureCache pictures;
        StatusOverlay status;
        const QSize size(640, 480);
        status.Show(StatusOf(b.world), size);
        QImage screen = WholeFrame(b.world, pictures, size, &status);
        SceneMotion motion;
        SceneFrame taken;
        taken.Take(b.world.sprites.scene, motion, TwipsPerPixel, screen.rect()); // the first
        int partial = 0, steps = 0, interludeTicks = 0, levelsCleared = 0, statusChanges = 0;
        int gameOverFrames = 0, slid = 0;
        // Paints what changed onto the kept frame; true when it is the whole frame's twin.
        const auto repaintMatches = [&] {
            const QRegion statusChanged = status.Show(StatusOf(b.world), size);
            const QRegion changed =
                taken.Take(b.world.sprites.scene, motion, TwipsPerPixel, screen.rect()) +
                statusChanged;
            {
                QPainter painter(&screen);
                PaintFrame(painter, taken, b.world, pictures, &status, changed);
            }
            ++steps;
            partial += changed != QRegion(screen.rect());
            statusChanges += !statusChanged.isEmpty();
            gameOverFrames += !status.MessageArea().isEmpty();
            return screen == WholeFrame(b.world, pictures, size, &status, motion);
        };
        // Three pictures a tick, as at 60 a second: at the tick, a third and two thirds of the way.
        constexpr double Between[] = {0, 1.0 / 3, 2.0 / 3};
        for (int tick = 1; tick <= 500; ++tick) {
            if (b.wndNextLevel.visible && ++interludeTicks == 20) {
                ResumeAfterInterlude(b.game); // the cleared level's sprites are gone
                interludeTicks = 0;
                ++levelsCleared;
            }
            motion.BeforeTick(b.world.sprites.scene);
            GameTick(b.game);
            motion.AfterTick(b.world.sprites.scene);
            slid += motion.Moving();
            for (const double progress : Between) {
                motion.SetProgress(progress);
                QVERIFY2(repaintMatches(),
                         qPrintable(QString("after tick %1, at %2").arg(tick).arg(progress)));
            }
            MouseMove(b.game, TargetX(b.world, tick));
            if (tick % 3 == 0)
                MouseDown(b.game);
            if (tick % 90 == 0)
                IgnoreFailure([&] { KillPlayer(b.game, 0); });
            if (tick == 420) { // the last life: game over, with the enemies still rising
                b.world.Players(0).lives = 1;
                IgnoreFailure([&] { KillPlayer(b.game, 0); });
            }
            if (tick == 470)
                for (const char c : std::string("sturdyox"))
                    KeyPress(b.game, c);
            QVERIFY2(repaintMatches(), qPrintable(QString("after the input of tick %1").arg(tick)));
        }
        QVERIFY2(levelsCleared >= 1, "the game should clear a level");
        QVERIFY2(slid > 400, qPrintable(QString("sprites slid after %1 of 500 ticks").arg(slid)));
        QVERIFY2(partial > steps / 2,
                 qPrintable(QString("%1 of %2 partial").arg(partial).arg(steps)));
        QVERIFY2(statusChanges >= 10, qPrintable(QString("%1 status changes").arg(statusChanges)));
        QVERIFY2(
            gameOverFrames > 50 && gameOverFrames < steps / 2,
            qPrintable(QString("game over in %1 of %2 frames").arg(gameOverFrames).arg(steps)));
        QVERIFY2(screen != WholeFrame(b.world, pictures, size), "the status should be drawn");
    }

    // Only the corner is painted again when what it says changes, only the middle when the game
    // is over or goes on, only the hint's lines when they go, and nothing when nothing changed.
    void statusAsksToRepaintOnlyWhereItChanged() {
        TestGame t;
        t.WriteGameFile(GameFileBytes({{StartSet(LivesVariable, 3), KillAdvance(12)}}));
        t.Begin(0.5);
        StatusOverlay status;
        const QSize size(640, 480);
        const QRegion first = status.Show(StatusOf(t.world), size);
        QVERIFY(!status.HintArea().isEmpty()); // a new player on level 1
        QCOMPARE(first, QRegion(status.CornerArea()) + QRegion(status.HintArea()));
        QVERIFY(status.Show(StatusOf(t.world), size).isEmpty());
        QVERIFY(!status.HintArea().intersects(status.CornerArea()));
        const QRect corner = status.CornerArea();
        QVERIFY2(corner.left() < 16 && corner.bottom() > 480 - 16 && corner.right() < 320,
                 "the corner lies at the bottom left");

        t.world.KillCount = 10;
        const QRegion kills = status.Show(StatusOf(t.world), size);
        QCOMPARE(kills, QRegion(corner) + QRegion(status.CornerArea()));
        QVERIFY(status.CornerArea().width() > corner.width()); // "10/12" is wider than "0/12"
        QVERIFY(status.MessageArea().isEmpty());

        const QRect hint = status.HintArea();
        NoteSteered(t.world);
        NoteFired(t.world);
        QCOMPARE(status.Show(StatusOf(t.world), size), QRegion(hint));
        QVERIFY(status.HintArea().isEmpty());

        t.random.script = {0.0}; // the death cry
        t.world.Players(0).lives = 1;
        KillPlayer(t.game, 0);
        const QRect lives = status.CornerArea();
        const QRect message = status.Show(StatusOf(t.world), size).boundingRect();
        QVERIFY(message.contains(status.MessageArea()));
        QVERIFY2(qAbs(status.MessageArea().center().x() - 320) <= 1 &&
                     qAbs(status.MessageArea().center().y() - 240) <= 2,
                 "the game over stands in the middle");
        QVERIFY(!status.MessageArea().intersects(status.CornerArea()));
        QCOMPARE(status.CornerArea(), lives); // "×0" as wide as "×3"
    }

    // The peer's position lines may put its ship anywhere a number reaches: far off, it stays
    // off the screen on its own side instead of wrapping round into view.
    void farOffShipsStayOffTheScreen_data() {
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::newRow("far right") << 64424513536.f << 200.f;
        QTest::newRow("far left") << -64424513536.f << 200.f;
        QTest::newRow("far below") << 3000.f << 64424513536.f;
        QTest::newRow("near the largest single") << 1e38f << 200.f;
    }
    void farOffShipsStayOffTheScreen() {
        QFETCH(float, left);
        QFETCH(float, top);
        TestGame t;
        t.Begin(0.5);
        PictureCache pictures;
        SceneFrame taken;
        const SceneMotion still;
        const QSize size(640, 480);
        const QImage without = WholeFrame(t.world, pictures, size);
        taken.Take(t.world.sprites.scene, still, TwipsPerPixel, QRect(QPoint(), size));
        Sprite& peer = t.world.sprites.Unit(1);
        peer.Visible = true;
        peer.Left = left;
        peer.Top = top;
        QVERIFY(taken.Take(t.world.sprites.scene, still, TwipsPerPixel, QRect(QPoint(), size))
                    .isEmpty());
        QCOMPARE(WholeFrame(t.world, pictures, size), without);
        peer.Left = 3000;
        peer.Top = 200;
        QVERIFY(WholeFrame(t.world, pictures, size) != without); // on the screen, it shows
    }
};

QTEST_MAIN(RepaintTest)
#include "tst_repaint.moc"
