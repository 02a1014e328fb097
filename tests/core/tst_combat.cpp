/*
 * Drives the combat calls on a test game that has already begun: FireShot, FirePeerShot,
 * PlayerHit, ApplyHitOutcome, KillPlayer, DestroyEnemy and CreateInterlude. It then checks what
 * they leave in the world's laser table, the sprite pools, the players' records and the fake
 * audio. Each test builds its own Armed fixture, so no state passes from one test to the next.
 * Random outcomes are pinned through the fake randomizer's script and otherwise fields. Each
 * data-driven test pairs a _data method, which adds one row per case, with a body that fetches
 * those columns.
 */
#include "Fakes.h"
#include "PlacedEnemy.h"
#include "core/Combat.h"
#include "core/Enemy.h"
#include "core/GameStart.h"
#include "level/Interlude.h"
#include "sound/SoundEffects.h"
#include "world/GameOdds.h"

#include <QtTest>

namespace {

// Fixture for every test here: a TestGame whose constructor has already called Begin(0.5), so each
// test starts inside a running game.
struct Armed : TestGame {
    Armed() { Begin(0.5); }

    // Picks laser slot `slot` from the player pool img_plLaser or, with player false, from the
    // enemy pool img_enLaser. Both pools are read with the same slot numbers as world.Lasers.
    const Sprite& Laser(int slot, bool player = true) {
        return player ? world.sprites.img_plLaser(slot) : world.sprites.img_enLaser(slot);
    }
};

} // namespace

// Firing, the laser slots, hits on ships and the destruction of enemies.
class CombatTest : public QObject {
    Q_OBJECT
private slots:
    // With the ship's Left at 0, a single shot starts at 450, and a triple shot adds lasers at 0
    // and 900.
    void shipFiresFromItsBottomCentre_data() {
        QTest::addColumn<bool>("triple");
        QTest::addColumn<QList<float>>("lefts");
        QTest::newRow("single") << false << QList<float>{450};
        QTest::newRow("triple shot") << true << QList<float>{450, 0, 900};
    }
    void shipFiresFromItsBottomCentre() {
        QFETCH(bool, triple);
        QFETCH(QList<float>, lefts);
        Armed a;
        a.world.sprites.Unit(0).Left = 0;
        a.world.TripleShot = triple;
        FireShot(a.game, ShipOfPlayer0);
        for (int i = 0; i < lefts.size(); ++i) {
            const int slot = i + 1; // the first laser of a game takes slot 1
            QCOMPARE(a.Laser(slot).Left, lefts[i]);
            // The expected Top is written as 200 plus 990, which the test's name reads as the
            // ship's bottom edge.
            QCOMPARE(a.Laser(slot).Top, 200.f + 990);
            QVERIFY(a.Laser(slot).Visible);
            QVERIFY(a.world.Lasers(slot).active);
            QCOMPARE(a.world.Lasers(slot).speed, int16_t(450));
        }
        // LaserSlot is left at the last slot taken: 1 after a single shot and 3 after a triple,
        // since a game's first laser takes slot 1.
        QCOMPARE(int(a.world.play.LaserSlot), lefts.size());
    }

    // One player's lasers glow cyan; when two play, each player's glow in their ship's colour,
    // and a network peer's shots in the peer's.
    void lasersGlowInTheColourOfTheirShip_data() {
        QTest::addColumn<bool>("twoPlayers");
        QTest::addColumn<bool>("network");
        QTest::addColumn<int>("shooter");
        QTest::addColumn<int>("look");
        QTest::newRow("one player") << false << false << 0 << OnePlayerLaserLook;
        QTest::newRow("two players, the Kestrel") << true << false << 0 << 1;
        QTest::newRow("two players, the Sunhawk") << true << false << 1 << 2;
        QTest::newRow("network, this side") << false << true << 0 << 1;
        QTest::newRow("network, the peer") << false << true << 1 << 2;
    }
    void lasersGlowInTheColourOfTheirShip() {
        QFETCH(bool, twoPlayers);
        QFETCH(bool, network);
        QFETCH(int, shooter);
        QFETCH(int, look);
        Armed a;
        // The third field of GameMode is given `network` too, so the network rows make this side
        // the host.
        a.world.Mode = GameMode{twoPlayers, network, network};
        a.world.TripleShot = true;
        if (network && shooter == 1)
            FirePeerShot(a.game, 3000);
        else
            FireShot(a.game, shooter == 0 ? ShipOfPlayer0 : ShipOfPlayer1);
        for (int slot = 1; slot <= 3; ++slot)
            QCOMPARE(a.Laser(slot).look, look);
        const auto& pictures = a.world.sprites.img_plLaser.Pictures();
        QVERIFY(look < int(pictures.size()));
        // The player laser pool holds three distinct pictures, and every look checked must index
        // one of them.
        QVERIFY(std::set<std::string>(pictures.begin(), pictures.end()).size() == 3);
    }

    void enemiesFireFromTheirTopEdge_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<float>>("lefts");
        // With Left at 0, kind 2's laser positions 0 and 900 are its two edges, and kind 0's
        // centre is half its width of 750: 375.
        QTest::newRow("kind 2 fires from both edges") << 2 << QList<float>{0, 900};
        QTest::newRow("kind 0 fires from its centre") << 0 << QList<float>{375};
        // 1575 / 2 = 787.5 rounds to the even 788.
        QTest::newRow("kind 4 fires from its centre") << 4 << QList<float>{788};
    }
    void enemiesFireFromTheirTopEdge() {
        QFETCH(int, kind);
        QFETCH(QList<float>, lefts);
        Armed a;
        PlaceEnemy(a.world, PlacedEnemy().Kind(kind).Left(0).Top(9000));
        // The last argument names the enemy that fires; in the battle-event test, slot 3 fires
        // with 3.
        FireShot(a.game, EnemyShooter, 1);
        for (int i = 0; i < lefts.size(); ++i) {
            QCOMPARE(a.Laser(i + 1, false).Left, lefts[i]);
            // The laser starts at the enemy's own Top of 9000, its top edge.
            QCOMPARE(a.Laser(i + 1, false).Top, 9000.f);
            // Enemy lasers carry -400, against the +450 a player's laser gets above.
            QCOMPARE(a.world.Lasers(i + 1).speed, int16_t(-400));
        }
        // The slot after the last expected laser stays unloaded, so no extra laser was fired.
        QVERIFY(!a.world.sprites.img_enLaser.IsLoaded(lefts.size() + 1));
    }

    void unknownShooterDoesNothing() {
        Armed a;
        FireShot(a.game, static_cast<Shooter>(3));
        // A Shooter value outside the known ones takes no slot, and LaserSlot stays at 0.
        QCOMPARE(a.world.play.LaserSlot, int16_t(0));
    }

    void laserSlotWrapsAfterTheLastAndDropsTheShot() {
        Armed a;
        // The next shot starts at slot 16000, the highest index of the laser table.
        a.world.play.LaserSlot = 15999;
        a.world.TripleShot = true;
        // Slot 16000 takes the first laser; slot 0 is always loaded, so the rest is dropped.
        QVERIFY_THROWS_EXCEPTION(PlatformError, FireShot(a.game, ShipOfPlayer0));
        QVERIFY(a.world.Lasers(16000).active);
        QVERIFY(!a.world.Lasers(0).active);
        // LaserSlot wraps to 0, the slot where the shot was dropped, so the next shot begins at 1.
        QCOMPARE(a.world.play.LaserSlot, int16_t(0));
        // The triple's third laser, which would have taken slot 1, never loads.
        QVERIFY(!a.world.sprites.img_plLaser.IsLoaded(1));
        a.world.TripleShot = false;
        // A single shot after the wrap flies into slot 1, so the table stays usable.
        FireShot(a.game, ShipOfPlayer0);
        QVERIFY(a.world.Lasers(1).active);
    }

    void hitOutcomeSwaysOrKills() {
        Armed a;
        a.world.Players(0).lives = 3;
        a.world.sprites.Unit(0).Left = 1234.5f;
        a.world.Players(0).swayPhase = 1.2f;
        a.random.script = {DrawForFace(SwayOutcome, HitOutcomeSides), 0.0}; // then the death cry
        PlayerHit(a.game, 0);
        QVERIFY(a.world.Players(0).swaying && a.world.Players(0).alive);
        QCOMPARE(a.world.play.SwayBaseX(0), int32_t(1234)); // rounded, ties to even
        QCOMPARE(a.world.Players(0).swayPhase, 1.2f);       // keeps its last value
        PlayerHit(a.game, 0);                               // a swaying ship dies at its next hit
        QVERIFY(!a.world.Players(0).alive && !a.world.Players(0).swaying);
        // The death takes one life: 3 becomes 2.
        QCOMPARE(a.world.Players(0).lives, int16_t(2));
    }

    // A hit on a steady ship is a roll of 2: the lower half of the draws sways it, the upper
    // half kills it. Both edges of each half.
    void hitOutcomeAtTheEdgesOfEachHalf_data() {
        QTest::addColumn<double>("draw");
        QTest::addColumn<bool>("dies");
        // Each boundary between the two faces of the roll is tried from both sides.
        QTest::newRow("first of sway") << FirstDrawForFace(0, 2) << false;
        QTest::newRow("last of sway") << LastDrawForFace(0, 2) << false;
        QTest::newRow("first of death") << FirstDrawForFace(1, 2) << true;
        QTest::newRow("last of death") << LastDrawForFace(1, 2) << true;
    }
    void hitOutcomeAtTheEdgesOfEachHalf() {
        QFETCH(double, draw);
        QFETCH(bool, dies);
        Armed a;
        a.world.Players(0).lives = 3;
        a.random.script = {draw, 0.0}; // then the death cry, if it dies
        PlayerHit(a.game, 0);
        QCOMPARE(a.world.Players(0).alive, !dies);
        QCOMPARE(a.world.Players(0).swaying, !dies);
    }

    void networkGameIgnoresHitsOnTheRemoteShip() {
        Armed a;
        a.world.Mode.networkGame = true;
        // Ship 1 is set swaying first, so a hit that counted would kill it.
        a.world.Players(1).alive = true;
        a.world.Players(1).swaying = true;
        PlayerHit(a.game, 1);
        QVERIFY(a.world.Players(1).alive);
    }

    void deathPutsTheExplosionBehindTheShip() {
        Armed a;
        a.world.Players(1).lives = 3;
        a.world.sprites.Unit(1).Left = 5000;
        a.random.script = {0.0}; // the death cry roll
        KillPlayer(a.game, 1);
        const Sprite& explosion = a.world.sprites.img_plExpl(1);
        QCOMPARE(explosion.Left, 5000.f);
        // The explosion takes the ship's Left, with Top expected at 200, although the test sets
        // only Left.
        QCOMPARE(explosion.Top, 200.f);
        QVERIFY(explosion.Visible);
        // A lower z than the ship's draws the explosion behind it.
        QVERIFY(explosion.z < a.world.sprites.Unit(1).z);
        QCOMPARE(a.world.Players(1).respawnTicks, int16_t(0));
    }

    // Each event of the battle sounds its effect, beside the voices: with the voices' gate held
    // by a clip, the effect still sounds, and the gate is as it was.
    void battleEventsSoundTheirEffects_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("effect");
        QTest::newRow("a player's shot") << "shot"
                                         << "shot_player";
        QTest::newRow("an enemy's shot") << "enemy shot"
                                         << "shot_enemy";
        QTest::newRow("a hit that sways the ship") << "sway"
                                                   << "hit_ship";
        QTest::newRow("a ship's death") << "death"
                                        << "death_ship";
        QTest::newRow("an enemy destroyed") << "kill"
                                            << "explosion_enemy";
        QTest::newRow("a level's end") << "level end"
                                       << "level_end";
    }
    void battleEventsSoundTheirEffects() {
        QFETCH(QString, event);
        QFETCH(QString, effect);
        Armed a;
        a.world.sound.SoundBusyMs = 700; // a clip is speaking
        a.random.otherwise = 0.99;       // no remark, no cry that could sound anyway
        // An enemy in slot 3 gives both the enemy shot and the kill something to act on.
        PlaceEnemy(a.world, PlacedEnemy().Slot(3).Kind(0).Top(9000));
        if (event == "shot")
            FireShot(a.game, ShipOfPlayer0);
        else if (event == "enemy shot")
            FireShot(a.game, EnemyShooter, 3);
        else if (event == "sway")
            ApplyHitOutcome(a.game, 0, SwayOutcome);
        else if (event == "death")
            KillPlayer(a.game, 0);
        else if (event == "kill")
            DestroyEnemy(a.game, 3);
        else
            CreateInterlude(a.game);
        // Exactly one effect is expected under the effects folder, so each event sounds its own
        // effect and no other.
        QCOMPARE(a.audio.effects, std::vector<std::string>{"/orvane/sound/effects/" +
                                                           effect.toStdString() + ".wav"});
        // Effects neither wait for SoundBusyMs nor take it.
        QCOMPARE(int(a.world.sound.SoundBusyMs), 700);
        // No voice clip was started.
        QVERIFY(a.audio.played.empty());
    }
};

// Runs the test slots without a GUI application object.
QTEST_GUILESS_MAIN(CombatTest)
#include "tst_combat.moc"
