#include "Fakes.h"
#include "core/Combat.h"
#include "core/Tick.h"
#include "level/LevelFlow.h"
#include "ports/Checked16.h"

#include <QtTest>
#include <random>

namespace {

// The laser pass as the rules state it: every active laser against every unretired enemy in
// slot order, with no filing by column. The tick's own pass must do exactly what this does.
void PlainLaserPass(Game& game) {
    World& w = game.world;
    for (int s = 0; s < LaserSlots; ++s) {
        LaserRec& laser = w.Lasers(s);
        if (!laser.active)
            continue;
        for (int i = w.FirstLiveEnemy; i <= w.SpawnCount; ++i) {
            bool hit = false;
            IgnoreFailure([&] {
                const Sprite& e = w.Enemies(i).image.get();
                const Sprite& l = laser.image.get();
                hit = e.Visible && laser.speed > 0 && e.Top < l.Top + l.Height && e.Left < l.Left &&
                      l.Left + l.Width < e.Left + e.Width;
            });
            if (!hit)
                continue;
            EnemyRec& enemy = w.Enemies(i);
            IgnoreFailure([&] { enemy.hitPoints = Add16(enemy.hitPoints, -1); });
            IgnoreFailure([&] {
                if (enemy.hitPoints == 0)
                    DestroyEnemy(game, i);
            });
            IgnoreFailure([&] { laser.image->Visible = false; });
            laser.active = false;
        }
        for (int k = 0; k <= 1; ++k)
            IgnoreFailure([&] {
                const Sprite& l = laser.image.get();
                const Sprite& ship = w.sprites.Unit(k);
                if (w.Players(k).alive && laser.speed < 0 && l.Top < ship.Top + ship.Height &&
                    ship.Left < l.Left && l.Left + l.Width < ship.Left + ship.Width)
                    PlayerHit(game, k);
            });
        IgnoreFailure([&] {
            if (laser.speed > 0) {
                if (w.sprites.img_plLaser(s).Top > game.screen.Height()) {
                    laser.active = false;
                    w.sprites.img_plLaser.Unload(s);
                } else {
                    w.sprites.img_plLaser(s).Top += laser.speed;
                }
            } else if (laser.speed < 0) {
                if (w.sprites.img_enLaser(s).Top < 0) {
                    laser.active = false;
                    w.sprites.img_enLaser.Unload(s);
                } else {
                    w.sprites.img_enLaser(s).Top += laser.speed;
                }
            }
        });
    }
}

constexpr float ColumnWidth = 28800.f / 64; // the filed pass's columns on the fakes' screen

// One generated world, laid out the same way in any game from the same seed.
class WorldMaker {
public:
    explicit WorldMaker(unsigned seed) : rng_(seed) {}

    void Lay(TestGame& t) {
        World& w = t.world;
        ClearLevel(w);
        for (EnemyRec& enemy : w.Enemies)
            enemy = EnemyRec{};
        for (int s = 0; s < LaserSlots; ++s)
            w.Lasers(s) = LaserRec{};
        w.Level = 1;
        w.KillCount = static_cast<int16_t>(Int(0, 2)); // the third kill ends the level
        w.play.LaserSlot = 0;
        LayShips(w);
        LayEnemies(w);
        LayLasers(w);
    }

private:
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    // Anywhere, off either edge, or on a column border give or take a twip.
    float X() {
        if (Chance(0.4))
            return Int(1, 63) * ColumnWidth + static_cast<float>(Int(-1, 1));
        return static_cast<float>(Int(-2000, 30800));
    }

    void LayShips(World& w) {
        for (int k = 0; k <= 1; ++k) {
            w.Players(k) = PlayerRec{Chance(0.8), true, Chance(0.3), 3, 0, 0};
            w.sprites.Unit(k).Left = static_cast<float>(Int(0, 27000));
            w.sprites.Unit(k).Top = 200;
        }
    }

    void LayEnemies(World& w) {
        const bool crowded = Chance(0.1);
        w.FirstLiveEnemy = static_cast<int16_t>(crowded ? Int(400, 480) : Int(0, 5));
        w.SpawnCount =
            static_cast<int16_t>(std::min(500, w.FirstLiveEnemy + Int(0, crowded ? 100 : 60)));
        tops_.clear();
        for (int i = std::max<int>(1, w.FirstLiveEnemy); i <= w.SpawnCount; ++i) {
            if (!Chance(0.9))
                continue; // a slot without a sprite
            const int kind = Int(0, EnemyKindCount - 1);
            SpritePool& pool = w.sprites.EnemyPool(kind);
            pool.Load(i);
            EnemyRec& enemy = w.Enemies(i);
            enemy.kind = static_cast<int16_t>(kind);
            enemy.hitPoints = static_cast<int16_t>(Int(1, 3));
            enemy.alive = enemy.shown = true;
            enemy.image = SpriteRef{&pool, i};
            Sprite& sprite = pool(i);
            sprite.Left = X();
            sprite.Top = static_cast<float>(Int(-500, 17000));
            sprite.Visible = Chance(0.85);
            tops_.push_back({sprite.Left, sprite.Top});
        }
    }

    void LayLasers(World& w) {
        const int players = Int(1, 40);
        for (int n = 0; n < players; ++n) {
            float left = X(), top = static_cast<float>(Int(-400, 17000));
            if (!tops_.empty() && Chance(0.8)) { // aimed near an enemy
                const auto& [enemyLeft, enemyTop] = tops_[size_t(Int(0, int(tops_.size()) - 1))];
                left = enemyLeft + static_cast<float>(Int(-100, 1700));
                top = enemyTop - 390 + static_cast<float>(Int(-300, 600));
            }
            SpawnPlayerLaser(w, static_cast<int32_t>(left), static_cast<int32_t>(top));
        }
        for (int n = Int(0, 5); n > 0; --n)
            SpawnEnemyLaser(w, static_cast<int32_t>(w.sprites.Unit(n % 2).Left) + Int(-100, 1000),
                            Int(-100, 2000));
    }

    std::mt19937 rng_;
    std::vector<std::pair<float, float>> tops_;
};

// Everything a laser pass may change, as text, so that a difference reads plainly.
QString Outcome(const TestGame& t) {
    const World& w = t.world;
    QString out =
        QString("kills %1 level %2 draws %3\n").arg(w.KillCount).arg(w.Level).arg(t.random.draws);
    for (int k = 0; k <= 1; ++k)
        out += QString("ship %1: alive %2 lives %3 sway %4\n")
                   .arg(k)
                   .arg(w.Players(k).alive)
                   .arg(w.Players(k).lives)
                   .arg(w.Players(k).swaying);
    for (int i = 0; i < EnemySlots; ++i) {
        const EnemyRec& e = w.Enemies(i);
        const Sprite* sprite = e.image.Find();
        out += QString("enemy %1: hp %2 alive %3 exploded %4 sprite %5 expl %6\n")
                   .arg(i)
                   .arg(e.hitPoints)
                   .arg(e.alive)
                   .arg(e.exploded)
                   .arg(sprite ? (sprite->Visible ? "shown" : "hidden") : "none")
                   .arg(w.sprites.img_enExpl.IsLoaded(i));
    }
    for (int s = 0; s < LaserSlots; ++s) {
        const LaserRec& l = w.Lasers(s);
        const Sprite* sprite = l.image.Find();
        if (l.active || sprite)
            out += QString("laser %1: active %2 at %3 %4\n")
                       .arg(s)
                       .arg(l.active)
                       .arg(sprite ? sprite->Top : -1)
                       .arg(sprite ? sprite->Visible : false);
    }
    return out;
}

std::unique_ptr<TestGame> Game3KillsToClear() {
    auto t = std::make_unique<TestGame>();
    t->WriteGameFile(GameFileBytes({{KillSet(1, 13, 1), KillAdvance(3)}}));
    t->Begin(0.5);
    // Every hit on a ship sways or kills by this draw, and the remark and cry rolls take it too.
    t->random.otherwise = 0.3;
    return t;
}

} // namespace

// The tick's laser pass files enemies by screen column; on thousands of generated worlds it must
// leave exactly the world the plain walk over every enemy leaves.
class LaserPassTest : public QObject {
    Q_OBJECT
private slots:
    void filedPassMatchesThePlainWalk() {
        auto filed = Game3KillsToClear();
        auto plain = Game3KillsToClear();
        int levelsCleared = 0, hits = 0;
        for (unsigned seed = 1; seed <= 2000; ++seed) {
            WorldMaker(seed).Lay(*filed);
            WorldMaker(seed).Lay(*plain);
            if (seed <= 10) // the same seed lays the same world
                QCOMPARE(Outcome(*filed), Outcome(*plain));
            LaserPass(filed->game);
            PlainLaserPass(plain->game);
            const QString expected = Outcome(*plain);
            if (Outcome(*filed) != expected)
                QFAIL(qPrintable(QString("world %1 differs").arg(seed)));
            levelsCleared += plain->world.Level > 1;
            hits += expected.count("hp 0") > 0;
        }
        // The generator must reach the cases that matter, or the comparison proves little.
        QVERIFY2(levelsCleared > 20, qPrintable(QString::number(levelsCleared)));
        QVERIFY2(hits > 500, qPrintable(QString::number(hits)));
    }
};

QTEST_GUILESS_MAIN(LaserPassTest)
#include "tst_laserpass.moc"
