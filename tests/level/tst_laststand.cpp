#include "Fakes.h"
#include "LevelSource.h"
#include "core/Input.h"
#include "core/Tick.h"
#include "level/Interlude.h"

#include <QtTest>
#include <fstream>
#include <random>

namespace {

constexpr int MsPerStep = 50; // one tick of the game's clock
constexpr int StepsPerMinute = 60 * 1000 / MsPerStep;

// The shipped game's last level with instructions of its own.
int16_t LastStand() {
    std::ifstream file(ORVANE_SHIPPED_LEVELS);
    const LevelSet source = ParseLevelSource(file, "arcade.levels");
    int16_t last = 0;
    for (size_t level = 1; level <= source.levels.size(); ++level)
        if (source.levels[level - 1].playsAgain == 0)
            last = static_cast<int16_t>(level);
    return last;
}

// The instructions of the current level, one "kind trigger action variable value" each.
QStringList Instructions(const ScriptState& scripts) {
    QStringList said;
    const auto say = [&](const ScriptInstr& i) {
        said << QString("%1 %2 %3 %4 %5")
                    .arg(i.kind)
                    .arg(i.trigger)
                    .arg(i.action)
                    .arg(i.variable)
                    .arg(i.value);
    };
    for (int n = 1; n <= scripts.InitScriptCount; ++n)
        say(scripts.InitScripts(n));
    for (int n = 1; n <= scripts.KillScriptCount; ++n)
        say(scripts.KillScripts(n));
    return said;
}

// Dice that roll like the real ones, the same on every run.
class SeededRandom : public Random {
public:
    double Next() override { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    void ReseedFromTime() override {}

private:
    std::mt19937 rng_{2024};
};

// The shipped arcade.dat played by a good player, in steps of the game's clock: the tick runs
// while it is enabled, and an interlude lasts as long as its timer says. The player keeps its
// ship over the enemy nearest below it, fires at every tick, and types the lives code at the
// start and whenever its lives run low.
struct GoodPlayer : TestGame {
    SeededRandom dice;
    GamePorts rolling = WithDice(ports, dice);
    Game play{world, rolling, views};
    int interludeMs = 0;
    std::vector<std::string> captions; // of each interlude, in turn

    GoodPlayer() {
        QFile shipped(ORVANE_SHIPPED_DATA);
        if (!shipped.open(QIODevice::ReadOnly))
            throw std::runtime_error("no shipped arcade.dat");
        WriteGameFile(shipped.readAll().toStdString());
        StartGame(play);
        TypeLivesCode();
    }

    static GamePorts WithDice(GamePorts ports, Random& dice) {
        ports.random = &dice;
        return ports;
    }

    void TypeLivesCode() {
        for (char c : std::string("sturdyox"))
            KeyPress(play, c);
    }

    void Step() {
        if (MainAutomation.enabled) {
            GameTick(play);
            if (wndNextLevel.visible && !MainAutomation.enabled)
                captions.push_back(wndNextLevel.caption);
            else
                Shoot();
        } else if (wndNextLevel.timer.enabled) {
            interludeMs += MsPerStep;
            if (interludeMs >= wndNextLevel.timer.interval) {
                interludeMs = 0;
                ResumeAfterInterlude(play);
            }
        }
    }

    void Shoot() {
        if (world.Players(0).lives < 2)
            TypeLivesCode();
        const Sprite& ship = world.sprites.Unit(0);
        float nearestTop = 1e9f;
        for (int j = world.FirstLiveEnemy; j <= world.SpawnCount; ++j) {
            const Sprite* enemy = world.Enemies(j).image.Find();
            if (world.Enemies(j).alive && enemy && enemy->Visible &&
                enemy->Top > ship.Top + ship.Height && enemy->Top < nearestTop) {
                nearestTop = enemy->Top;
                MouseMove(play, enemy->Left + enemy->Width / 2);
            }
        }
        MouseDown(play);
    }

    int EnemiesInView() const {
        int inView = 0;
        for (int j = world.FirstLiveEnemy; j <= world.SpawnCount; ++j) {
            const Sprite* enemy = world.Enemies(j).image.Find();
            inView += enemy && enemy->Visible && world.Enemies(j).alive;
        }
        return inView;
    }
};

// What one minute of play brought.
struct Minute {
    int spawns = 0;
    int clips = 0; // voices played
    int mostEnemiesInView = 0;
};

} // namespace

// The last level is without end: a player who reaches it keeps meeting enemies, and hearing the
// radio, for as long as the ship lasts, well past the 500 enemies one level can spawn.
class LastStandTest : public QObject {
    Q_OBJECT
private slots:
    void lastLevelKeepsThePlayerBusyPastItsFiveHundredSpawns() {
        const int16_t lastStand = LastStand();
        QVERIFY(lastStand > 1);
        GoodPlayer p;
        for (int step = 0; step < 30 * StepsPerMinute && p.world.Level < lastStand; ++step)
            p.Step();
        QCOMPARE(p.world.Level, lastStand);
        while (!p.MainAutomation.enabled)
            p.Step(); // the interlude before it
        const std::vector<std::string> captionsBefore = p.captions;
        const QStringList lastStandInstructions = Instructions(p.world.scripts);

        std::vector<Minute> minutes(16);
        int spawnsInTheLastLevel = 0;
        for (Minute& minute : minutes) {
            const size_t clipsBefore = p.audio.played.size();
            for (int step = 0; step < StepsPerMinute; ++step) {
                const int16_t spawnCount = p.world.SpawnCount;
                const bool ticking = p.MainAutomation.enabled;
                p.Step();
                if (ticking)
                    minute.spawns += p.world.SpawnCount - spawnCount;
                minute.mostEnemiesInView = std::max(minute.mostEnemiesInView, p.EnemiesInView());
            }
            minute.clips = static_cast<int>(p.audio.played.size() - clipsBefore);
            spawnsInTheLastLevel += minute.spawns;
        }

        // A level spawns one enemy every 11 ticks: 109 a minute, less an interlude of 3 s.
        for (size_t m = 0; m < minutes.size(); ++m) {
            const QByteArray said = QString("minute %1: %2 spawns, %3 clips, up to %4 in view")
                                        .arg(m + 1)
                                        .arg(minutes[m].spawns)
                                        .arg(minutes[m].clips)
                                        .arg(minutes[m].mostEnemiesInView)
                                        .toUtf8();
            QVERIFY2(minutes[m].spawns >= 90, said);
            QVERIFY2(minutes[m].clips > 0, said);
            QVERIFY2(minutes[m].mostEnemiesInView > 0, said);
        }
        QVERIFY2(spawnsInTheLastLevel > 3 * 500, qPrintable(QString::number(spawnsInTheLastLevel)));

        // Each stand handed over to the next with the congratulation every level ends with, and
        // the next one is the last stand again.
        QVERIFY2(p.world.Level >= lastStand + 3, qPrintable(QString::number(p.world.Level)));
        const std::vector<std::string> handOvers(
            p.captions.begin() + static_cast<long>(captionsBefore.size()), p.captions.end());
        QCOMPARE(handOvers.size(), size_t(p.world.Level - lastStand));
        for (size_t n = 0; n < handOvers.size(); ++n)
            QCOMPARE(handOvers[n], InterludeCaption(static_cast<int16_t>(lastStand + 1 + n)));
        QCOMPARE(Instructions(p.world.scripts), lastStandInstructions);
    }
};

QTEST_GUILESS_MAIN(LastStandTest)
#include "tst_laststand.moc"
