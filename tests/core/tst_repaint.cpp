// Painting only what changed must leave the very frame a whole repaint paints.

#include "Fakes.h"
#include "core/Combat.h"
#include "core/GameFrame.h"
#include "core/Input.h"
#include "core/Tick.h"
#include "level/Interlude.h"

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

QImage WholeFrame(const World& world, PictureCache& pictures, QSize size) {
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    PaintGameFrame(painter, world, pictures, TwipsPerPixel, QRegion(frame.rect()));
    return frame;
}

} // namespace

class RepaintTest : public QObject {
    Q_OBJECT
private slots:
    void partialRepaintsShowWhatAWholeRepaintShows() {
        Busy b;
        PictureCache pictures;
        const QSize size(640, 480);
        QImage screen = WholeFrame(b.world, pictures, size);
        SceneDamage damage;
        damage.Since(b.world.sprites.scene, TwipsPerPixel, screen.rect()); // the first frame
        int partial = 0, steps = 0, interludeTicks = 0, levelsCleared = 0;
        // Paints what changed onto the kept frame; true when it is the whole frame's twin.
        const auto repaintMatches = [&] {
            const QRegion changed =
                damage.Since(b.world.sprites.scene, TwipsPerPixel, screen.rect());
            {
                QPainter painter(&screen);
                PaintGameFrame(painter, b.world, pictures, TwipsPerPixel, changed);
            }
            ++steps;
            partial += changed != QRegion(screen.rect());
            return screen == WholeFrame(b.world, pictures, size);
        };
        for (int tick = 1; tick <= 400; ++tick) {
            if (b.wndNextLevel.visible && ++interludeTicks == 20) {
                ResumeAfterInterlude(b.game); // the cleared level's sprites are gone
                interludeTicks = 0;
                ++levelsCleared;
            }
            GameTick(b.game);
            QVERIFY2(repaintMatches(), qPrintable(QString("after tick %1").arg(tick)));
            MouseMove(b.game, TargetX(b.world, tick));
            if (tick % 3 == 0)
                MouseDown(b.game);
            if (tick % 90 == 0)
                IgnoreFailure([&] { KillPlayer(b.game, 0); });
            QVERIFY2(repaintMatches(), qPrintable(QString("after the input of tick %1").arg(tick)));
        }
        QVERIFY2(levelsCleared >= 1, "the game should clear a level");
        QVERIFY2(partial > steps / 2,
                 qPrintable(QString("%1 of %2 partial").arg(partial).arg(steps)));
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
        SceneDamage damage;
        const QSize size(640, 480);
        const QImage without = WholeFrame(t.world, pictures, size);
        damage.Since(t.world.sprites.scene, TwipsPerPixel, QRect(QPoint(), size));
        Sprite& peer = t.world.sprites.Unit(1);
        peer.Visible = true;
        peer.Left = left;
        peer.Top = top;
        QVERIFY(
            damage.Since(t.world.sprites.scene, TwipsPerPixel, QRect(QPoint(), size)).isEmpty());
        QCOMPARE(WholeFrame(t.world, pictures, size), without);
        peer.Left = 3000;
        peer.Top = 200;
        QVERIFY(WholeFrame(t.world, pictures, size) != without); // on the screen, it shows
    }
};

QTEST_MAIN(RepaintTest)
#include "tst_repaint.moc"
