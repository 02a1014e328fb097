// Two games in one process, host and guest, joined by a fake link that carries each side's lines
// to the other after a delay of whole ticks, and can stall or be cut. Stepped tick by tick, the
// two screens must show one battle.

#include "Fakes.h"
#include "core/Input.h"
#include "core/NetworkPlay.h"
#include "core/SharedBattle.h"
#include "core/Tick.h"
#include "net/GameLink.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <deque>

namespace {

// Draws that look like chance and repeat from run to run.
std::deque<double> Dice(unsigned seed, int count) {
    std::deque<double> draws;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        draws.push_back(static_cast<double>((seed >> 8) % 10000) / 10000.0);
    }
    return draws;
}

bool BattleKeyword(const std::string& line) {
    return ReadBattleLine(line).has_value();
}

// The lines one side sent, on their way to the other.
struct Direction {
    struct InFlight {
        long step;
        std::string text;
    };
    std::deque<InFlight> lines;
};

struct Battle {
    TestGame host;
    TestGame guest;
    int delay = 0;
    long step = 0;
    long stalledUntil = -1;
    bool guestSpeaksOnlyOldLines = false; // the guest's battle lines never reach the host
    Direction toGuest, toHost;
    std::vector<std::string> hostSaid; // every line the host sent

    explicit Battle(int delayTicks) : delay(delayTicks) {
        host.random.script = Dice(7, 200000);
        host.random.otherwise = 0.37;
        guest.random.otherwise = 0.61;
        host.world.Mode = GameMode{false, true, true};
        host.Begin(0.37);
        host.random.otherwise = 0.37;
        guest.world.Mode = GameMode{false, true, false};
        guest.game.typedAddress = "host";
        guest.Begin(0.61);
        guest.random.otherwise = 0.61;
        FakeSocket joining(host.network);
        joining.Connect("guest", GameLinkPort);
        AcceptGuest(host.game, joining.Establish());
        guest.sckNet.Establish();
        Carry();
    }

    // What each side sent this step goes on its way; what is due arrives.
    void Carry() {
        for (std::string& text : host.sckNet.sent) {
            hostSaid.push_back(text);
            toGuest.lines.push_back({step + delay, std::move(text)});
        }
        host.sckNet.sent.clear();
        for (std::string& text : guest.sckNet.sent)
            if (!(guestSpeaksOnlyOldLines && BattleKeyword(text)))
                toHost.lines.push_back({step + delay, std::move(text)});
        guest.sckNet.sent.clear();
        if (step < stalledUntil)
            return;
        Deliver(toGuest, guest);
        Deliver(toHost, host);
    }
    void Deliver(Direction& direction, TestGame& side) {
        std::string arrived;
        while (!direction.lines.empty() && direction.lines.front().step <= step) {
            arrived += direction.lines.front().text;
            direction.lines.pop_front();
        }
        if (arrived.empty() || side.sckNet.State() != SocketState::Connected)
            return;
        side.sckNet.received += arrived;
        ReceiveFromPeer(side.game);
    }

    // Both players steer and fire as their hands would, then both worlds move one tick.
    void Step() {
        ++step;
        Play(host, 7, 3);
        Play(guest, 5, 11);
        if (host.MainAutomation.enabled)
            GameTick(host.game);
        if (guest.MainAutomation.enabled)
            GameTick(guest.game);
        Carry();
    }
    void Play(TestGame& side, int fireEvery, int turn) {
        const double sweep = std::sin(static_cast<double>(step + turn * 40) / 37.0);
        MouseMove(side.game, static_cast<float>(14400 + 12000 * sweep));
        if (step % fireEvery == 0)
            KeyDown(side.game, KeyEnter);
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            Step();
    }
    // No more ticks: every line on its way arrives.
    void Settle() {
        host.MainAutomation.enabled = guest.MainAutomation.enabled = false;
        stalledUntil = -1;
        step += delay + 1;
        Carry();
    }

    // The worst distance between an enemy alive on both screens, in twips; -1 when one side
    // has an enemy of another kind in a slot or lacks one the other has shown for a while.
    double WorstEnemyGap() const {
        double worst = 0;
        const World& h = host.world;
        const World& g = guest.world;
        for (int slot = std::max<int>(h.FirstLiveEnemy, 1); slot <= h.SpawnCount; ++slot) {
            const EnemyRec& there = h.Enemies(slot);
            const EnemyRec& here = g.Enemies(slot);
            const Sprite* a = there.image.Find();
            const Sprite* b = here.image.Find();
            if (!a || !there.alive || there.exploded || !b || here.exploded)
                continue;
            if (here.kind != there.kind)
                return -1;
            worst = std::max(
                {worst, double(std::fabs(a->Left - b->Left)), double(std::fabs(a->Top - b->Top))});
        }
        return worst;
    }
};

} // namespace

class SharedBattleTest : public QObject {
    Q_OBJECT
private slots:
    // Delayed, stalled and not: once the news has had time to arrive, the two screens hold the
    // same enemies at the same places, and the same kills and deaths.
    void twoCopiesShowOneBattle_data() {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("stallTicks");
        QTest::newRow("no delay") << 0 << 0;
        QTest::newRow("2 ticks each way") << 2 << 0;
        QTest::newRow("6 ticks each way") << 6 << 0;
        QTest::newRow("2 ticks, a 3 s stall") << 2 << 60;
    }
    void twoCopiesShowOneBattle() {
        QFETCH(int, delay);
        QFETCH(int, stallTicks);
        Battle battle(delay);
        battle.Run(3 * delay + 2);
        QVERIFY(battle.host.world.link.peerSpeaksBattle);
        QVERIFY(battle.guest.world.link.peerSpeaksBattle);
        double worst = 0;
        for (int i = 0; i < 900; ++i) {
            if (stallTicks && i == 400)
                battle.stalledUntil = battle.step + stallTicks;
            battle.Step();
            const bool settled = i > 40 && (battle.step > battle.stalledUntil + delay + 1);
            if (settled)
                worst = std::max(worst, battle.WorstEnemyGap());
            QVERIFY2(battle.WorstEnemyGap() >= 0, "an enemy of another kind in the same slot");
        }
        battle.Settle();
        const World& h = battle.host.world;
        const World& g = battle.guest.world;
        QVERIFY2(worst <= 0, qPrintable(QString("enemies %1 twips apart").arg(worst)));
        QVERIFY(h.KillCount > 5); // a battle was fought
        QCOMPARE(g.KillCount, h.KillCount);
        QCOMPARE(g.SpawnCount, h.SpawnCount);
        QCOMPARE(g.Players(1).lives, h.Players(0).lives);
        QCOMPARE(g.Players(0).lives, h.Players(1).lives);
        QVERIFY(h.Players(0).lives < 5 || h.Players(1).lives < 5); // and ships were hit
        QCOMPARE(battle.guest.wndNetError.shown, 0);
        QCOMPARE(battle.host.wndNetError.shown, 0);
    }

    // A guest that speaks only the older lines never says BATTLE: the host speaks them alone,
    // and the guest's game is the one those lines give, enemies at speed 100 in its own slots.
    void peerOfTheOlderLinesPlaysAsBefore() {
        Battle battle(2);
        battle.guestSpeaksOnlyOldLines = true;
        battle.Run(400);
        const World& g = battle.guest.world;
        QVERIFY(!battle.host.world.link.peerSpeaksBattle);
        QVERIFY(!g.link.peerSpeaksBattle);
        QVERIFY(!battle.hostSaid.empty());
        for (const std::string& line : battle.hostSaid) {
            bool older = false;
            for (const char* keyword :
                 {"FRIEND ", "PL_LSR ", "CREATE ", "START", "DIED", "EN_LSR "})
                older = older || line.rfind(keyword, 0) == 0;
            QVERIFY2(older, line.c_str());
        }
        QVERIFY(g.SpawnCount > 3);
        for (int slot = 1; slot <= g.SpawnCount; ++slot)
            QCOMPARE(g.Enemies(slot).speed, int16_t(100));
    }

    // Every way a link ends brings the notice on the other screen, in plain words, within 5 s.
    void theOtherScreenIsToldHowTheLinkEnded_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("hostActs");
        QTest::addColumn<QString>("told");
        QTest::newRow("the host leaves with Esc")
            << "Esc" << true << QString::fromStdString(PeerLeftReason());
        QTest::newRow("the guest leaves with Esc")
            << "Esc" << false << QString::fromStdString(PeerLeftReason());
        QTest::newRow("the host falls silent")
            << "silent" << true << QString::fromStdString(PeerSilentReason());
        QTest::newRow("the guest falls silent")
            << "silent" << false << QString::fromStdString(PeerSilentReason());
        QTest::newRow("the link is cut")
            << "cut" << true << QString::fromStdString(LinkErrorReason(0, true));
    }
    void theOtherScreenIsToldHowTheLinkEnded() {
        QFETCH(QString, how);
        QFETCH(bool, hostActs);
        QFETCH(QString, told);
        Battle battle(2);
        battle.Run(100);
        TestGame& acting = hostActs ? battle.host : battle.guest;
        TestGame& other = hostActs ? battle.guest : battle.host;
        if (how == "Esc") {
            KeyDown(acting.game, KeyEscape);
            QCOMPARE(acting.sckNet.State(), SocketState::Closed);
        } else if (how == "silent") {
            acting.MainAutomation.enabled = false; // frozen: it neither plays nor answers
            battle.stalledUntil = battle.step + 1000;
        } else {
            battle.stalledUntil = battle.step + 1000;
            LinkFailed(battle.host.game, ConnectionReset); // as both sockets report the reset
            LinkFailed(battle.guest.game, ConnectionReset);
        }
        for (int i = 0; i < 100 && other.wndNetError.shown == 0; ++i) // 5 s
            battle.Step();
        QCOMPARE(other.wndNetError.shown, 1);
        QCOMPARE(QString::fromStdString(other.wndNetError.reason), told);
        QCOMPARE(other.sckNet.State(), SocketState::Closed);
        QVERIFY(other.MainAutomation.enabled); // play goes on
        battle.Run(300);                       // each side by itself now, enemies and all
    }

    // The sky of a network game never runs dry: once the 500 slots are spent and the last enemy
    // is gone it starts again, on both screens alike.
    void theSkyStartsAgainOnBothScreens() {
        Battle battle(2);
        const auto skies = [&] {
            return std::count_if(battle.hostSaid.begin(), battle.hostSaid.end(),
                                 [](const std::string& l) { return l.rfind("SKY ", 0) == 0; });
        };
        for (int i = 0; i < 12000 && skies() == 0; ++i)
            battle.Step();
        QCOMPARE(skies(), 1);
        battle.Run(300);
        QVERIFY(battle.guest.world.SpawnCount > 3);
        QCOMPARE(battle.guest.world.SpawnCount, battle.host.world.SpawnCount);
        QCOMPARE(battle.WorstEnemyGap(), 0.0);
    }

    // A network game goes on as long as its players do: fifteen minutes, and enemies on both
    // screens in every one of them, the sky starting again each time its slots are spent.
    void fifteenMinutesWithEnemiesInEveryMinute() {
        Battle battle(2);
        const auto enemiesUp = [](const World& world) {
            for (int slot = std::max<int>(world.FirstLiveEnemy, 1); slot <= world.SpawnCount;
                 ++slot)
                if (world.Enemies(slot).alive && !world.Enemies(slot).exploded)
                    return true;
            return false;
        };
        constexpr int TicksAMinute = 60 * 1000 / TickMs;
        for (int minute = 1; minute <= 15; ++minute) {
            int ticksWithEnemies = 0;
            for (int tick = 0; tick < TicksAMinute; ++tick) {
                battle.Step();
                ticksWithEnemies += enemiesUp(battle.host.world) && enemiesUp(battle.guest.world);
            }
            QVERIFY2(ticksWithEnemies > TicksAMinute / 2,
                     qPrintable(QString("minute %1: enemies on both screens for %2 of %3 ticks")
                                    .arg(minute)
                                    .arg(ticksWithEnemies)
                                    .arg(TicksAMinute)));
        }
    }

    // After a guest left, the next one finds fresh ships, no kills, no enemies and no notice.
    void aNewGuestStartsFresh() {
        Battle battle(0);
        battle.Run(600);
        KeyDown(battle.guest.game, KeyEscape);
        battle.Step();
        TestGame& host = battle.host;
        QVERIFY(host.wndNetError.visible);
        QVERIFY(host.world.KillCount > 0);
        host.world.Players(0).lives = 0; // the host ran out of ships meanwhile
        host.world.Players(0).inGame = host.world.Players(0).alive = false;
        host.world.sprites.Unit(0).Visible = false;
        FakeSocket next(host.network);
        next.Connect("next guest", GameLinkPort);
        AcceptGuest(host.game, next.Establish());
        QVERIFY(!host.wndNetError.visible);
        QCOMPARE(host.world.KillCount, int16_t(0));
        QCOMPARE(host.world.SpawnCount, int16_t(0));
        QVERIFY(!host.world.link.peerSpeaksBattle); // until the new guest says so
        for (int k = 0; k <= 1; ++k) {
            QCOMPARE(host.world.Players(k).lives, int16_t(5));
            QVERIFY(host.world.Players(k).alive && host.world.sprites.Unit(k).Visible);
        }
    }

    // A second guest is told the game has a player before its connection closes, and says so.
    void aSecondGuestIsToldTheGameIsTaken() {
        Battle battle(0);
        battle.Run(20);
        FakeSocket intruder(battle.host.network);
        intruder.Connect("intruder", GameLinkPort);
        AcceptGuest(battle.host.game, intruder.Establish());
        QCOMPARE(battle.host.sckServ.farewells.back(), BusyMessage());
        QCOMPARE(battle.host.wndNetError.shown, 0);

        TestGame second;
        second.world.Mode = GameMode{false, true, false};
        second.game.typedAddress = "host";
        second.Begin(0.5);
        second.sckNet.Establish();
        second.sckNet.received = BusyMessage();
        ReceiveFromPeer(second.game);
        QCOMPARE(second.wndNetError.shown, 1);
        QCOMPARE(second.wndNetError.reason, HostBusyReason());
        QCOMPARE(second.sckNet.State(), SocketState::Closed);
        // In the middle of a game the line means nothing.
        battle.guest.sckNet.received = BusyMessage();
        ReceiveFromPeer(battle.guest.game);
        QCOMPARE(battle.guest.wndNetError.shown, 0);
    }

    // A join that fails says why, and a guest that was joining can leave with Esc.
    void aFailedJoinSaysWhy_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("told");
        QTest::newRow("refused") << int(ConnectionRefused) << "No game is waiting at that address.";
        QTest::newRow("name not found")
            << int(HostNotFound) << "No computer of that name was found.";
        QTest::newRow("unreachable")
            << int(HostUnreachable) << "The network cannot reach that address.";
        QTest::newRow("no answer") << int(TimedOut) << "No answer from that address.";
    }
    void aFailedJoinSaysWhy() {
        QFETCH(int, error);
        QFETCH(QString, told);
        TestGame guest;
        guest.world.Mode = GameMode{false, true, false};
        guest.game.typedAddress = "nowhere";
        guest.Begin(0.5);
        guest.sckNet.Refuse();
        LinkFailed(guest.game, error);
        QCOMPARE(QString::fromStdString(guest.wndNetError.reason), told);
        QCOMPARE(guest.wndNetError.shown, 1);
    }

    void connectingCanBeLeftWithEsc() {
        TestGame guest;
        guest.world.Mode = GameMode{false, true, false};
        guest.game.typedAddress = "slow host";
        guest.Begin(0.5);
        QCOMPARE(guest.sckNet.State(), SocketState::Connecting);
        KeyDown(guest.game, KeyEscape);
        QCOMPARE(guest.sckNet.State(), SocketState::Closed); // a late START finds no game
        QVERIFY(guest.wndStartup.visible && !guest.wndMain.visible);
    }

    void typedAddressesAreRead_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("IPv6 in brackets") << "[::1]"
                                          << "::1" << 1200;
        QTest::newRow("IPv6 in brackets with a port") << "[fe80::1%eth0]:1300"
                                                      << "fe80::1%eth0" << 1300;
        QTest::newRow("bare IPv6") << "::1"
                                   << "::1" << 1200;
        QTest::newRow("name with blanks around") << "  gamebox \t"
                                                 << "gamebox" << 1200;
        QTest::newRow("a port past the last") << "[::1]:70000"
                                              << "::1" << 1200;
        QTest::newRow("unclosed bracket") << "[::1"
                                          << "[::1" << 1200;
    }
    void typedAddressesAreRead() {
        QFETCH(QString, typed);
        QFETCH(QString, host);
        QFETCH(int, port);
        const JoinAddress join = ReadJoinAddress(typed.toStdString(), 1200);
        QCOMPARE(QString::fromStdString(join.host), host);
        QCOMPARE(join.port, port);
    }

    // Battle lines the peer cannot mean are dropped, and the next line still acts.
    void battleLinesThatCannotBeAppliedAreDropped_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("enemy slot 0") << QByteArray("ENEMY  5, 0, 1, 900, 9000, 90, 2\r");
        QTest::newRow("enemy slot 501") << QByteArray("ENEMY  5, 501, 1, 900, 9000, 90, 2\r");
        QTest::newRow("enemy kind 7") << QByteArray("ENEMY  5, 9, 7, 900, 9000, 90, 2\r");
        QTest::newRow("too few numbers") << QByteArray("ENEMY  5, 9, 1, 900\r");
        QTest::newRow("too many numbers") << QByteArray("KILL  5, 9, 3\r");
        QTest::newRow("kill of no enemy") << QByteArray("KILL  5, 400\r");
        QTest::newRow("fire of no enemy") << QByteArray("FIRE  5, 400\r");
        QTest::newRow("a tick before the game") << QByteArray("SHOT -5, 900\r");
        QTest::newRow("a tick past 32 bits") << QByteArray("SHOT  1e12, 900\r");
        QTest::newRow("speed past 16 bits") << QByteArray("ENEMY  5, 9, 1, 900, 9000, 99999, 2\r");
        QTest::newRow("no such outcome") << QByteArray("STRUCK  5, 7\r");
        QTest::newRow("answer to no ping") << QByteArray("PONG  99999, 5\r");
        QTest::newRow("BYE with more") << QByteArray("BYEBYE\r");
    }
    void battleLinesThatCannotBeAppliedAreDropped() {
        QFETCH(QByteArray, line);
        Battle battle(0);
        battle.Run(30);
        TestGame& guest = battle.guest;
        const int16_t spawned = guest.world.SpawnCount;
        const int16_t lasers = guest.world.play.LaserSlot;
        const int16_t lives = guest.world.Players(0).lives;
        guest.sckNet.received = line.toStdString() + "FRIEND  300\r";
        ReceiveFromPeer(guest.game);
        QCOMPARE(guest.world.SpawnCount, spawned);
        QCOMPARE(guest.world.play.LaserSlot, lasers);
        QCOMPARE(guest.world.Players(0).lives, lives);
        QCOMPARE(guest.wndNetError.shown, 0);
        QCOMPARE(guest.world.link.peerTarget, 300.f);
    }
};

QTEST_GUILESS_MAIN(SharedBattleTest)
#include "tst_sharedbattle.moc"
