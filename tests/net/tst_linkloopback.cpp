// Two games in one process, host and guest, linked for real over the loopback interface through
// their game windows' sockets.

#include "Fakes.h"
#include "PeerLeaving.h"
#include "RealGameWindow.h"
#include "core/Combat.h"
#include "core/Input.h"
#include "net/GameLink.h"
#include "ui/NetworkSetup.h"
#include "windows/WndMain.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

namespace {

constexpr int WaitMs = 5000;

int FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// One side of a network game: the fakes of a test game, but the real game window with its
// timer and sockets.
struct Side : WithRealGameWindow {
    Side(int port, bool host, const std::string& address = {}, bool start = true)
        : WithRealGameWindow(port) {
        world.Mode = GameMode{false, true, host};
        game.typedAddress = address;
        random.otherwise = 0.5; // every draw of play, spawn tables included
        if (start)
            guard.Run([this] { StartGame(game); });
    }
    bool Playing() const { return window.isVisible() && game.MainAutomation.Enabled(); }
};

// A peer that speaks the link's lines over a plain socket: it joins a host, or hosts a guest.
struct RawPeer {
    QTcpServer listener;
    std::unique_ptr<QTcpSocket> socket;

    bool Join(int port) {
        socket = std::make_unique<QTcpSocket>();
        socket->connectToHost("127.0.0.1", static_cast<quint16>(port));
        return socket->waitForConnected(WaitMs);
    }
    // Accepts the guest and starts its game.
    bool Host() {
        if (!QTest::qWaitFor([this] { return listener.hasPendingConnections(); }, WaitMs))
            return false;
        socket.reset(listener.nextPendingConnection());
        socket->setParent(nullptr);
        return socket->write("START\r") > 0;
    }
};

} // namespace

class LinkLoopbackTest : public QObject {
    Q_OBJECT
private slots:
    void hostAndGuestPlayTogether_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("IPv4 address") << "127.0.0.1";
        QTest::newRow("IPv6 address") << "::1";
        QTest::newRow("host name") << "localhost";
    }
    void hostAndGuestPlayTogether() {
        QFETCH(QString, address);
        const int port = FreePort();
        Side host(port, true);
        QCOMPARE(host.window.WaitingLine(),
                 QString::fromStdString(HostWaitingLine(port, host.game.sckServ.LocalAddresses())));
        QVERIFY(host.window.WaitingLine().startsWith("Waiting for a player to join on port "));
        Side guest(port, false, address.toStdString());
        QCOMPARE(guest.window.WaitingLine(), "Connecting to " + address + QChar(0x2026));
        QTRY_VERIFY_WITH_TIMEOUT(host.Playing() && guest.Playing(), WaitMs);
        QVERIFY(guest.world.sprites.Unit(1).Visible);
        // The game has begun: neither side waits any more.
        QCOMPARE(host.window.WaitingLine(), QString());
        QCOMPARE(guest.window.WaitingLine(), QString());

        // The host's ship on the left quarter, the guest's on the right, on both screens.
        QCOMPARE(host.world.sprites.Unit(0).Left, 7200.f);
        QCOMPARE(guest.world.sprites.Unit(1).Left, 7200.f);
        QCOMPARE(guest.world.sprites.Unit(0).Left, 21600.f);
        QCOMPARE(host.world.sprites.Unit(1).Left, 21600.f);

        // Moves, shots and deaths cross both ways.
        MouseMove(guest.game, 6000);
        QTRY_COMPARE_WITH_TIMEOUT(host.world.sprites.Unit(1).Left, 5550.f, WaitMs);
        HoldArrow(host.game, KeyLeft, 0);
        LetGoArrow(host.game, KeyLeft, 40); // 450 twips on
        TellHeldArrowMoves(host.game);      // as the next tick does
        QTRY_COMPARE_WITH_TIMEOUT(guest.world.sprites.Unit(1).Left, 6750.f, WaitMs);
        const int16_t hostLasers = host.world.play.LaserSlot;
        KeyDown(guest.game, KeyEnter);
        QTRY_VERIFY_WITH_TIMEOUT(host.world.play.LaserSlot > hostLasers, WaitMs);
        QCOMPARE(host.world.sprites.img_plLaser(host.world.play.LaserSlot).Left, 5550.f + 450);
        KillPlayer(guest.game, 0);
        QTRY_COMPARE_WITH_TIMEOUT(host.world.Players(1).lives, int16_t(4), WaitMs);
        KillPlayer(host.game, 0);
        QTRY_COMPARE_WITH_TIMEOUT(guest.world.Players(1).lives, int16_t(4), WaitMs);

        // The host's first spawn reaches the guest, at the speed the host drew: both copies
        // speak the battle lines.
        QTRY_VERIFY_WITH_TIMEOUT(guest.world.SpawnCount >= 1, WaitMs);
        QCOMPARE(guest.world.Enemies(1).speed, host.world.Enemies(1).speed);
        QCOMPARE(guest.world.Enemies(1).image->Left, float(host.world.SpawnTable(1).x));

        // A message cut in two by the network acts once, when it is whole. The ticks stand
        // still meanwhile, so that no line of the game's own comes between the two halves.
        host.game.MainAutomation.SetEnabled(false);
        guest.game.MainAutomation.SetEnabled(false);
        host.game.sckNet.SendData("FRIEND  12");
        QTest::qWait(100);
        host.game.sckNet.SendData("34\r");
        QTest::qWait(100);
        guest.game.MainAutomation.SetEnabled(true); // the peer's ship glides there
        QTRY_COMPARE_WITH_TIMEOUT(guest.world.sprites.Unit(1).Left, 1234.f, WaitMs);
        QVERIFY(host.boxes.shown.empty() && guest.boxes.shown.empty());
    }

    void secondGuestIsClosedAndTheFirstGameGoesOn() {
        const int port = FreePort();
        Side host(port, true);
        Side guest(port, false, "127.0.0.1");
        QTRY_VERIFY_WITH_TIMEOUT(host.Playing() && guest.Playing(), WaitMs);
        QTcpSocket intruder;
        intruder.connectToHost("127.0.0.1", static_cast<quint16>(port));
        QVERIFY(intruder.waitForConnected(WaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(intruder.state(), QAbstractSocket::UnconnectedState, WaitMs);
        MouseMove(guest.game, 9000);
        QTRY_COMPARE_WITH_TIMEOUT(host.world.sprites.Unit(1).Left, 8550.f, WaitMs);
    }

    // A peer that quits, crashes or loses its cable breaks the link: the notice shows on host
    // and guest alike, what the peer said before it left still acts, and play goes on.
    void peerThatLeavesBringsTheNotice_data() {
        QTest::addColumn<bool>("host");
        QTest::addColumn<Leaving>("how");
        QTest::newRow("host, the guest closes") << true << Leaving::Closes;
        QTest::newRow("host, the guest resets") << true << Leaving::Resets;
        QTest::newRow("guest, the host closes") << false << Leaving::Closes;
        QTest::newRow("guest, the host resets") << false << Leaving::Resets;
    }
    void peerThatLeavesBringsTheNotice() {
        QFETCH(bool, host);
        QFETCH(Leaving, how);
        RawPeer peer;
        QVERIFY(peer.listener.listen(QHostAddress::LocalHost, 0));
        const int port = host ? FreePort() : peer.listener.serverPort();
        Side side(port, host, "127.0.0.1");
        QVERIFY(host ? peer.Join(port) : peer.Host());
        QTRY_VERIFY_WITH_TIMEOUT(side.Playing(), WaitMs);
        if (how == Leaving::Closes) {
            peer.socket->write("FRIEND  1234\r");
            QVERIFY(peer.socket->waitForBytesWritten(WaitMs));
        }

        Leave(*peer.socket, how);

        QTRY_COMPARE_WITH_TIMEOUT(side.wndNetError.shown, 1, WaitMs);
        if (how == Leaving::Closes)
            QCOMPARE(side.world.sprites.Unit(1).Left, 1234.f);
        QCOMPARE(side.game.sckNet.State(), SocketState::Closed);
        QVERIFY(side.Playing());
        QCOMPARE(side.game.sckServ.State(), host ? SocketState::Listening : SocketState::Closed);
        QVERIFY(side.boxes.shown.empty());
    }

    // Two games: when one player quits the program, the other is told within a second.
    void quittingOneGameShowsTheNoticeOnTheOther_data() {
        QTest::addColumn<bool>("hostQuits");
        QTest::newRow("the host quits") << true;
        QTest::newRow("the guest quits") << false;
    }
    void quittingOneGameShowsTheNoticeOnTheOther() {
        QFETCH(bool, hostQuits);
        const int port = FreePort();
        auto host = std::make_unique<Side>(port, true);
        auto guest = std::make_unique<Side>(port, false, "127.0.0.1");
        QTRY_VERIFY_WITH_TIMEOUT(host->Playing() && guest->Playing(), WaitMs);
        Side& stays = hostQuits ? *guest : *host;
        (hostQuits ? host : guest).reset();
        QTRY_COMPARE_WITH_TIMEOUT(stays.wndNetError.shown, 1, 1000);
        QVERIFY(stays.Playing());
    }

    // Another program, another copy of the game say, holds the link's port: the player is told in
    // plain words and is back at the title window, usable; the program goes on.
    void takenPortIsToldAndTheTitleWindowComesBack() {
        auto otherProgram = std::make_unique<QTcpServer>();
        QVERIFY(otherProgram->listen(QHostAddress::Any, 0));
        const int port = otherProgram->serverPort();
        Side side(port, true, {}, false);
        side.wndStartup.visible = true;
        side.wndStartup.enabled = false; // as a network dialog opened again leaves it

        side.guard.Run([&] { CreateNetworkGame(side.game); });

        QCOMPARE(side.program.endedWith, -1);
        QCOMPARE(side.boxes.shown.size(), size_t(1));
        const QString told = QString::fromStdString(side.boxes.shown[0]);
        QVERIFY2(told.contains(QString("port %1").arg(port)), qPrintable(told));
        QVERIFY2(!told.contains("10048"), qPrintable(told));
        QVERIFY(side.wndStartup.visible && side.wndStartup.enabled);
        QVERIFY(!side.window.isVisible());
        QVERIFY(!side.game.MainAutomation.Enabled());
        QCOMPARE(side.game.sckServ.State(), SocketState::Closed);
        QCOMPARE(side.wndNetError.shown, 0);

        // Once the port is free, the next try hosts.
        otherProgram.reset();
        side.guard.Run([&] { CreateNetworkGame(side.game); });
        QCOMPARE(side.game.sckServ.State(), SocketState::Listening);
        QVERIFY(side.window.isVisible());
    }

    void guestWhoseHostIsNotThereSeesTheNotice() {
        Side guest(FreePort(), false, "127.0.0.1");
        QVERIFY(!guest.window.WaitingLine().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(guest.wndNetError.shown, 1, WaitMs);
        QCOMPARE(guest.window.WaitingLine(), QString()); // the notice says it all now
        QCOMPARE(guest.game.sckNet.State(), SocketState::Closed);
        QVERIFY(guest.window.isVisible());
        QVERIFY(!guest.game.MainAutomation.Enabled()); // nothing moves
        QCOMPARE(guest.world.sprites.Unit(0).Left, 21600.f);
        KeyDown(guest.game, KeyEscape);
        QVERIFY(!guest.window.isVisible() && guest.wndStartup.visible);
    }
};

QTEST_MAIN(LinkLoopbackTest)
#include "tst_linkloopback.moc"
