#include "Fakes.h"
#include "core/Combat.h"
#include "core/Enemy.h"
#include "core/Input.h"
#include "core/NetworkPlay.h"
#include "core/Tick.h"
#include "net/GameLink.h"

#include <QtTest>

namespace {

// A network game on this side, its link up: the host with its guest accepted, or the guest after
// the host's start line. Every draw of a test is its own.
struct Linked : TestGame {
    explicit Linked(bool host) {
        world.Mode = GameMode{false, true, host};
        Begin(0.5);
        if (host) {
            FakeSocket guest(network);
            guest.Connect("guest", GameLinkPort);
            AcceptGuest(game, guest.Establish());
        } else {
            sckNet.Establish();
            Receive(StartMessage());
        }
        sckNet.sent.clear();
    }
    void Receive(const std::string& text) {
        sckNet.received += text;
        ReceiveFromPeer(game);
    }
    Sprite& PeerShip() { return world.sprites.Unit(1); }
};

} // namespace

// The game link: what each side sends, and what it makes of what arrives.
class GameLinkTest : public QObject {
    Q_OBJECT
private slots:
    void messagesAreTheGamesOwnText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("position") << QString::fromStdString(PositionMessage(360))
                                  << "FRIEND  360\r";
        QTest::newRow("negative position")
            << QString::fromStdString(PositionMessage(-450)) << "FRIEND -450\r";
        QTest::newRow("position with a fraction")
            << QString::fromStdString(PositionMessage(12.5f)) << "FRIEND  12.5\r";
        QTest::newRow("player laser")
            << QString::fromStdString(PlayerLaserMessage(7200)) << "PL_LSR  7200\r";
        QTest::newRow("create") << QString::fromStdString(CreateMessage(2, 900, 17))
                                << "CREATE  2, 900# 17\r";
        QTest::newRow("start") << QString::fromStdString(StartMessage()) << "START\r";
        QTest::newRow("death") << QString::fromStdString(DeathMessage()) << "DIED\r";
        QTest::newRow("enemy laser")
            << QString::fromStdString(EnemyLaserMessage(42)) << "EN_LSR  42\r";
    }
    void messagesAreTheGamesOwnText() {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(message, text);
    }

    void hostAcceptsItsGuestAndStarts() {
        TestGame t;
        t.world.Mode = GameMode{false, true, true};
        t.Begin(0.5);
        QVERIFY(!t.MainAutomation.enabled);
        FakeSocket guest(t.network);
        guest.Connect("guest", GameLinkPort);
        AcceptGuest(t.game, guest.Establish());
        QCOMPARE(t.sckNet.State(), SocketState::Connected);
        QCOMPARE(t.sckNet.sent, std::vector<std::string>{"START\r"});
        QVERIFY(t.MainAutomation.enabled);
        QCOMPARE(t.world.sprites.Unit(0).Left, 7200.f);
        QCOMPARE(t.world.sprites.Unit(1).Left, 21600.f);
        QVERIFY(t.world.sprites.Unit(1).Visible && t.world.Players(1).alive);
        QCOMPARE(t.world.Players(0).lives, int16_t(5));
        QCOMPARE(t.world.Players(1).lives, int16_t(5));
        QCOMPARE(t.sckServ.State(), SocketState::Listening); // it keeps listening
    }

    void secondGuestIsTurnedAwayAndTheGameGoesOn() {
        Linked host(true);
        FakeSocket intruder(host.network);
        intruder.Connect("intruder", GameLinkPort);
        const int id = intruder.Establish();
        AcceptGuest(host.game, id);
        QCOMPARE(host.sckServ.calls.back(), "Reject " + std::to_string(id));
        QVERIFY(host.network.pendingRequests.empty());
        QCOMPARE(host.sckNet.State(), SocketState::Connected);
        QVERIFY(host.sckNet.sent.empty()); // no second start
        QVERIFY(host.MainAutomation.enabled);
    }

    // What one stream of bytes does on the guest, line by line, however the network cuts it.
    void linesActInOrderAndOddOnesChangeNothing_data() {
        QTest::addColumn<QByteArray>("arrival");
        QTest::addColumn<float>("peerLeft");
        QTest::addColumn<int>("peerLasers");
        QTest::addColumn<int>("peerLives");
        QTest::newRow("position") << QByteArray("FRIEND  5000\r") << 5000.f << 0 << 5;
        QTest::newRow("negative position") << QByteArray("FRIEND -450\r") << -450.f << 0 << 5;
        QTest::newRow("laser moves, then fires")
            << QByteArray("PL_LSR  9000\r") << 9000.f << 1 << 5;
        QTest::newRow("death") << QByteArray("DIED\r") << 7200.f << 0 << 4;
        QTest::newRow("several lines in order")
            << QByteArray("FRIEND  100\rFRIEND  200\rPL_LSR  300\rDIED\r") << 300.f << 1 << 4;
        QTest::newRow("enemy laser, unknown words, FRIEND without a blank")
            << QByteArray("EN_LSR  3\rHELLO\rFRIEND\rfriend  9\r") << 7200.f << 0 << 5;
        QTest::newRow("an unfinished line waits")
            << QByteArray("FRIEND  100\rFRIEND  2") << 100.f << 0 << 5;
        QTest::newRow("a number too big for a position is dropped")
            << QByteArray("FRIEND  1e39\rFRIEND  300\r") << 300.f << 0 << 5;
    }
    void linesActInOrderAndOddOnesChangeNothing() {
        QFETCH(QByteArray, arrival);
        QFETCH(float, peerLeft);
        QFETCH(int, peerLasers);
        QFETCH(int, peerLives);
        // The same bytes in two arrivals, cut at every position, act the same.
        const std::string text = arrival.toStdString();
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            Linked guest(false);
            guest.random.otherwise = 0.5; // a death's cry roll
            guest.Receive(text.substr(0, cut));
            guest.Receive(text.substr(cut));
            QCOMPARE(guest.PeerShip().Left, peerLeft);
            QCOMPARE(int(guest.world.play.LaserSlot), peerLasers);
            QCOMPARE(int(guest.world.Players(1).lives), peerLives);
        }
    }

    // However it is written, a number the game cannot hold drops its line, as 1e39 for a position
    // does; the next line acts.
    void numbersTheGameCannotHoldDropTheirLine_data() {
        QTest::addColumn<QByteArray>("line");
        const QByteArray nines(400, '9');
        QTest::newRow("a position of 400 digits") << "FRIEND  " + nines + "\r";
        QTest::newRow("a position past any exponent") << QByteArray("FRIEND -1e400\r");
        QTest::newRow("a laser at 400 digits") << "PL_LSR  " + nines + "\r";
        QTest::newRow("an enemy at 400 digits") << "CREATE  1, " + nines + "# 1\r";
    }
    void numbersTheGameCannotHoldDropTheirLine() {
        QFETCH(QByteArray, line);
        Linked guest(false);
        guest.Receive(line.toStdString());
        QCOMPARE(guest.PeerShip().Left, 7200.f);
        QCOMPARE(int(guest.world.play.LaserSlot), 0);
        QCOMPARE(int(guest.world.SpawnCount), 0);
        guest.Receive("FRIEND  300\r");
        QCOMPARE(guest.PeerShip().Left, 300.f);
    }

    void startAndPositionInOneArrivalBothAct() {
        TestGame t;
        t.world.Mode = GameMode{false, true, false};
        t.game.typedAddress = "host";
        t.Begin(0.5);
        t.sckNet.Establish();
        t.sckNet.received = "START\rFRIEND  1234\r";
        ReceiveFromPeer(t.game);
        QVERIFY(t.MainAutomation.enabled);
        QVERIFY(t.world.sprites.Unit(1).Visible);
        QCOMPARE(t.world.sprites.Unit(1).Left, 1234.f);
        // Cut anywhere, the start still comes first: the position then moves a shown ship.
        const std::string text = "START\rFRIEND  1234\r";
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            TestGame u;
            u.world.Mode = GameMode{false, true, false};
            u.Begin(0.5);
            u.sckNet.Establish();
            for (const std::string& part : {text.substr(0, cut), text.substr(cut)}) {
                u.sckNet.received = part;
                ReceiveFromPeer(u.game);
            }
            QVERIFY(u.MainAutomation.enabled && u.world.sprites.Unit(1).Visible);
            QCOMPARE(u.world.sprites.Unit(1).Left, 1234.f);
        }
    }

    // A line cut anywhere by the network acts once, when its end arrives.
    void aLineCutInTwoActsOnce() {
        const std::string text = "FRIEND  100\rPL_LSR  250\rFRIEND  300\r";
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            Linked guest(false);
            guest.Receive(text.substr(0, cut));
            guest.Receive(text.substr(cut));
            QCOMPARE(guest.PeerShip().Left, 300.f);
            QCOMPARE(int(guest.world.play.LaserSlot), 1);
        }
    }

    void heldBackTextIsCapped() {
        Linked guest(false);
        guest.Receive("FRIEND  " + std::string(MaxHeldBackText, '7'));
        QVERIFY(guest.world.link.heldBack.text.empty());
        guest.Receive("\rFRIEND  300\r"); // the tail of the huge line is an empty line
        QCOMPARE(guest.PeerShip().Left, 300.f);
        guest.Receive(std::string(1000, 'x'));
        QCOMPARE(guest.world.link.heldBack.text.size(), size_t(1000));
    }

    // Once an overlong line was dropped, its tail up to the line end is no line of its own,
    // wherever the network cuts it; the line after it acts.
    void tailOfAnOverlongLineDoesNotAct_data() {
        QTest::addColumn<int>("cut");
        QTest::newRow("tail in the next arrival") << 0;
        QTest::newRow("cut inside the tail") << 2;
        QTest::newRow("cut after the tail's line end") << 5;
    }
    void tailOfAnOverlongLineDoesNotAct() {
        QFETCH(int, cut);
        Linked guest(false);
        guest.random.otherwise = 0.5; // a death's cry roll
        const std::string tail = "DIED\r";
        guest.Receive(std::string(MaxHeldBackText + 1, 'X') + tail.substr(0, size_t(cut)));
        guest.Receive(tail.substr(size_t(cut)));
        QCOMPARE(int(guest.world.Players(1).lives), 5);
        QVERIFY(guest.world.Players(1).alive);
        guest.Receive("DIED\r");
        QCOMPARE(int(guest.world.Players(1).lives), 4);
    }

    void guestCreatesTheHostsEnemiesInItsOwnSlots() {
        Linked guest(false);
        guest.world.SpawnCount = 3;
        guest.Receive("CREATE  2, 900# 17\r");
        QCOMPARE(guest.world.SpawnCount, int16_t(4));
        const EnemyRec& enemy = guest.world.Enemies(4);
        QCOMPARE(enemy.kind, int16_t(2));
        QCOMPARE(enemy.speed, int16_t(100));
        QCOMPARE(enemy.image.pool, &guest.world.sprites.picEnemy3);
        QCOMPARE(enemy.image->Left, 900.f);
        QCOMPARE(enemy.image->Top, 16200.f);
    }

    // Lines a peer may send that the game cannot apply are dropped, and the next line still acts.
    void createLinesThatCannotBeAppliedAreDropped_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("spawnCount");
        QTest::newRow("kind 5") << QByteArray("CREATE  5, 900# 1\r") << 3;
        QTest::newRow("kind -1") << QByteArray("CREATE -1, 900# 1\r") << 3;
        QTest::newRow("kind beyond 16 bits") << QByteArray("CREATE  70000, 900# 1\r") << 3;
        QTest::newRow("x beyond single precision") << QByteArray("CREATE  1, 1e40# 1\r") << 3;
        QTest::newRow("past the last slot") << QByteArray("CREATE  1, 900# 501\r") << 500;
    }
    void createLinesThatCannotBeAppliedAreDropped() {
        QFETCH(QByteArray, line);
        QFETCH(int, spawnCount);
        const std::string text = line.toStdString() + "FRIEND  300\r";
        for (size_t cut = 0; cut + 1 < text.size(); cut += 3) {
            Linked cutGuest(false);
            cutGuest.world.SpawnCount = static_cast<int16_t>(spawnCount);
            cutGuest.Receive(text.substr(0, cut));
            cutGuest.Receive(text.substr(cut));
            QCOMPARE(int(cutGuest.world.SpawnCount), spawnCount);
            QCOMPARE(cutGuest.PeerShip().Left, 300.f);
        }
        Linked guest(false);
        guest.world.SpawnCount = static_cast<int16_t>(spawnCount);
        guest.Receive(text);
        QCOMPARE(int(guest.world.SpawnCount), spawnCount);
        for (int kind = 0; kind < EnemyKindCount; ++kind)
            for (int slot = 1; slot < EnemySlots; ++slot)
                QVERIFY(!guest.world.sprites.EnemyPool(kind).IsLoaded(slot));
        QCOMPARE(guest.PeerShip().Left, 300.f);
    }

    // What this side tells its peer, and when.
    void eachLocalEventIsToldToThePeer() {
        Linked host(true);
        host.random.otherwise = 0.5; // the cry roll of the death
        MouseMove(host.game, 6000);
        HoldArrow(host.game, KeyRight, 0);
        LetGoArrow(host.game, KeyRight, 40); // 450 twips on
        TellHeldArrowMoves(host.game);       // as the next tick does
        KeyDown(host.game, KeyEnter);
        KillPlayer(host.game, 0);
        host.world.play.TickCount = SpawnBeatTicks - 1;
        GameTick(host.game); // the host's spawn beat
        const float spawnX = host.world.Enemies(1).image->Left;
        QCOMPARE(host.sckNet.sent,
                 (std::vector<std::string>{
                     "FRIEND  5550\r", "FRIEND  6000\r", "PL_LSR  6000\r", "DIED\r",
                     CreateMessage(host.world.SpawnTable(1).kind, spawnX, 1)}));
    }

    // Only this side's own events travel: a line from the peer, its shots and deaths among them,
    // is never told back, or two peers would echo it for ever.
    void receivedLinesAreNotToldBack_data() {
        QTest::addColumn<bool>("host");
        QTest::newRow("host") << true;
        QTest::newRow("guest") << false;
    }
    void receivedLinesAreNotToldBack() {
        QFETCH(bool, host);
        Linked side(host);
        side.random.otherwise = 0.5; // a death's cry roll
        side.Receive("FRIEND  100\rPL_LSR  200\rCREATE  1, 900# 1\rEN_LSR  1\rDIED\rSTART\r");
        QCOMPARE(int(side.world.play.LaserSlot), 1); // the lines acted
        QCOMPARE(int(side.world.Players(1).lives), 4);
        QVERIFY(side.sckNet.sent.empty());
    }

    void hostsEnemyShotsAreAnnounced() {
        Linked host(true);
        host.world.SpawnCount = 1;
        SpawnEnemy(host.world, host.world.Enemies(1), 0);
        FireShot(host.game, EnemyShooter, 1);
        QCOMPARE(host.sckNet.sent, std::vector<std::string>{"EN_LSR  1\r"});
        Linked guest(false);
        guest.world.SpawnCount = 1;
        SpawnEnemy(guest.world, guest.world.Enemies(1), 0);
        FireShot(guest.game, EnemyShooter, 1);
        QVERIFY(guest.sckNet.sent.empty());
    }

    // After the link broke, play goes on: failed sends from the controls and the tick are dropped.
    void brokenLinkShowsTheNoticeAndPlayGoesOn() {
        Linked guest(false);
        LinkFailed(guest.game);
        QCOMPARE(guest.wndNetError.shown, 1);
        QCOMPARE(guest.sckNet.State(), SocketState::Closed);
        QVERIFY(guest.MainAutomation.enabled);
        guest.random.otherwise = 0.5;
        MouseMove(guest.game, 6000);
        KeyDown(guest.game, KeyEnter);
        KillPlayer(guest.game, 0);
        QCOMPARE(guest.world.sprites.Unit(0).Left, 5550.f);
        QVERIFY(guest.world.Lasers(1).active);
        QVERIFY(guest.sckNet.sent.empty());
    }

    // A death is told in every mode: a connected peer hears it, and where no link is up the
    // failed send is ignored.
    void deathIsToldInEveryModeAndItsFailureIgnored() {
        Linked guest(false);
        guest.random.otherwise = 0.5; // a death's cry roll
        KillPlayer(guest.game, 0);
        QCOMPARE(guest.world.Players(0).lives, int16_t(4));
        QCOMPARE(guest.sckNet.sent, std::vector<std::string>{"DIED\r"});

        TestGame t;
        t.Begin(0.5);
        t.random.script = {0.5};
        KillPlayer(t.game, 0); // a game on one computer: no link, nothing goes wrong
        QCOMPARE(t.world.Players(0).lives, int16_t(-1));
        QVERIFY(t.sckNet.sent.empty());
    }

    // A second network game in the same run closes the first one's link and listener.
    void secondGameInTheSameRunStartsAfresh_data() {
        QTest::addColumn<bool>("firstAsHost");
        QTest::addColumn<bool>("secondAsHost");
        QTest::newRow("host, then host again") << true << true;
        QTest::newRow("host, then guest") << true << false;
        QTest::newRow("guest, then host") << false << true;
        QTest::newRow("guest, then guest again") << false << false;
    }
    void secondGameInTheSameRunStartsAfresh() {
        QFETCH(bool, firstAsHost);
        QFETCH(bool, secondAsHost);
        Linked first(firstAsHost);
        first.world.link.heldBack.text = "FRIEND  12";
        first.world.link.heldBack.droppingLine = true;
        KeyDown(first.game, KeyEscape);
        first.world.Mode = GameMode{false, true, secondAsHost};
        first.game.typedAddress = "host";
        first.random.otherwise = 0.5;
        StartGame(first.game);
        QCOMPARE(first.sckServ.State(),
                 secondAsHost ? SocketState::Listening : SocketState::Closed);
        QCOMPARE(first.sckNet.State(),
                 secondAsHost ? SocketState::Closed : SocketState::Connecting);
        QVERIFY(first.world.link.heldBack.text.empty());
        QVERIFY(!first.world.link.heldBack.droppingLine); // the new link's first line acts
    }
};

QTEST_GUILESS_MAIN(GameLinkTest)
#include "tst_gamelink.moc"
