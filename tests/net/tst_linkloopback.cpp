// Two games in one process, host and guest, linked for real over the loopback interface through
// their game windows' sockets.

#include "Fakes.h"
#include "core/Combat.h"
#include "core/Input.h"
#include "core/WndMain.h"
#include "net/GameLink.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

constexpr int WaitMs = 5000;

int FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

Game& OnPort(Game& game, int port) {
    game.linkPort = port;
    return game;
}

// One side of a network game: the fakes of a test game, but the real game window with its
// timer and sockets.
struct Side : TestGame {
    WndMain window;

    Side(int port, bool host, const std::string& address = {}) : window(OnPort(game, port), guard) {
        game.wndMain = &window;
        game.MainAutomation = &window.MainAutomation();
        game.sckNet = &window.sckNet();
        game.sckServ = &window.sckServ();
        world.Mode = GameMode{false, true, host};
        game.typedAddress = address;
        random.otherwise = 0.5; // every draw of play, spawn tables included
        guard.Run([this] { StartGame(game); });
    }
    bool Playing() const { return window.isVisible() && game.MainAutomation->Enabled(); }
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
        Side guest(port, false, address.toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(host.Playing() && guest.Playing(), WaitMs);
        QVERIFY(guest.world.sprites.Unit(1).Visible);

        // The host's ship on the left quarter, the guest's on the right, on both screens.
        QCOMPARE(host.world.sprites.Unit(0).Left, 7200.f);
        QCOMPARE(guest.world.sprites.Unit(1).Left, 7200.f);
        QCOMPARE(guest.world.sprites.Unit(0).Left, 21600.f);
        QCOMPARE(host.world.sprites.Unit(1).Left, 21600.f);

        // Moves, shots and deaths cross both ways.
        MouseMove(guest.game, 6000);
        QTRY_COMPARE_WITH_TIMEOUT(host.world.sprites.Unit(1).Left, 5550.f, WaitMs);
        KeyDown(host.game, KeyLeft);
        QTRY_COMPARE_WITH_TIMEOUT(guest.world.sprites.Unit(1).Left, 6750.f, WaitMs);
        const int16_t hostLasers = host.world.main.LaserSlot;
        KeyDown(guest.game, KeyEnter);
        QTRY_VERIFY_WITH_TIMEOUT(host.world.main.LaserSlot > hostLasers, WaitMs);
        QCOMPARE(host.world.sprites.img_plLaser(host.world.main.LaserSlot).Left, 5550.f + 450);
        KillPlayer(guest.game, 0);
        QTRY_COMPARE_WITH_TIMEOUT(host.world.Players(1).lives, int16_t(4), WaitMs);
        KillPlayer(host.game, 0);
        QTRY_COMPARE_WITH_TIMEOUT(guest.world.Players(1).lives, int16_t(4), WaitMs);

        // The host's first spawn reaches the guest, at the guest's own speed.
        QTRY_VERIFY_WITH_TIMEOUT(guest.world.SpawnCount >= 1, WaitMs);
        QCOMPARE(guest.world.Enemies(1).speed, int16_t(100));
        QCOMPARE(guest.world.Enemies(1).image->Left, float(host.world.SpawnTable(1).x));

        // A message cut in two by the network acts once, when it is whole.
        host.game.sckNet->SendData("FRIEND  12");
        QTest::qWait(100);
        host.game.sckNet->SendData("34\r");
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

    void guestWhoseHostIsNotThereSeesTheNotice() {
        Side guest(FreePort(), false, "127.0.0.1");
        QTRY_COMPARE_WITH_TIMEOUT(guest.wndNetError.shown, 1, WaitMs);
        QCOMPARE(guest.game.sckNet->State(), SocketState::Closed);
        QVERIFY(guest.window.isVisible());
        QVERIFY(!guest.game.MainAutomation->Enabled()); // nothing moves
        QCOMPARE(guest.world.sprites.Unit(0).Left, 21600.f);
        KeyDown(guest.game, KeyEscape);
        QVERIFY(!guest.window.isVisible() && guest.wndStartup.visible);
    }
};

QTEST_MAIN(LinkLoopbackTest)
#include "tst_linkloopback.moc"
