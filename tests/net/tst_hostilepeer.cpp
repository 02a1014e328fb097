// A hostile peer on loopback against a host's real game window: a flood of lines, a megabyte
// without a line end, random bytes, a second connection and a peer that vanishes mid-line. The
// game lives on, every line that can act acts, and its memory stays bounded. How long its ticks
// take under such a flood is measured by bench/bench_link, not here.

#include "Fakes.h"
#include "RealGameWindow.h"
#include "core/Tick.h"
#include "net/GameLink.h"
#include "windows/WndMain.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <random>

namespace {

constexpr int WaitMs = 10000;

int FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

long ResidentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The host: the fakes of a test game around a real game window and its sockets. The test drives
// the tick itself, so that it can count the ticks.
struct Host : WithRealGameWindow {
    explicit Host(int port) : WithRealGameWindow(port) {
        world.Mode = GameMode{false, true, true};
        random.otherwise = 0.5;
        guard.Run([this] { StartGame(game); });
    }
};

// Ticks the host every 50 ms and counts the ticks.
struct TickClock {
    explicit TickClock(Game& game) : game_(game) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            GameTick(game_);
            ++ticks;
        });
        timer_.start(TickMs);
    }
    int ticks = 0;

private:
    Game& game_;
    QTimer timer_;
};

} // namespace

class HostilePeerTest : public QObject {
    Q_OBJECT
private slots:
    void hostSurvivesAHostilePeer() {
        const int port = FreePort();
        Host host(port);
        QTcpSocket peer;
        peer.connectToHost("127.0.0.1", static_cast<quint16>(port));
        QVERIFY(peer.waitForConnected(WaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(host.game.MainAutomation.Enabled(), WaitMs);
        host.game.MainAutomation.SetEnabled(false); // the clock below ticks instead
        TickClock clock(host.game);
        QTest::qWait(200);
        const long residentBefore = ResidentKiB();

        // A flood: 100,000 lines of every kind, in bursts of 50 between which the game ticks.
        const QByteArray lines[] = {"FRIEND  1234\r", "PL_LSR  5000\r", "CREATE  1, 900# 3\r",
                                    "DIED\r",         "EN_LSR  7\r",    "CREATE  9, 1e40# 1\r",
                                    "GARBAGE\r"};
        const int ticksBeforeFlood = clock.ticks;
        for (int sent = 0; sent < 100000;) {
            QByteArray burst;
            for (const int end = sent + 50; sent < end; ++sent)
                burst += lines[sent % 7];
            peer.write(burst);
            QTest::qWait(5);
        }
        peer.write("FRIEND  4321\r");
        QTRY_COMPARE_WITH_TIMEOUT(host.world.sprites.Unit(1).Left, 4321.f, WaitMs);
        QVERIFY2(clock.ticks > ticksBeforeFlood, "the game stopped ticking under the flood");

        // A megabyte without a line end, then random bytes, then a line that still acts.
        peer.write(QByteArray(1 << 20, 'x'));
        std::mt19937 rng(3);
        QByteArray noise(100000, '\0');
        for (char& c : noise)
            c = static_cast<char>(rng());
        peer.write(noise);
        peer.write("\rFRIEND  777\r");
        QTRY_COMPARE_WITH_TIMEOUT(host.world.sprites.Unit(1).Left, 777.f, WaitMs);
        QVERIFY(host.world.link.heldBack.text.size() <= MaxHeldBackText);

        // A second connection is closed; the first game goes on.
        QTcpSocket intruder;
        intruder.connectToHost("127.0.0.1", static_cast<quint16>(port));
        QVERIFY(intruder.waitForConnected(WaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(intruder.state(), QAbstractSocket::UnconnectedState, WaitMs);
        peer.write("FRIEND  888\r");
        QTRY_COMPARE_WITH_TIMEOUT(host.world.sprites.Unit(1).Left, 888.f, WaitMs);

        // The peer vanishes in the middle of a line: the game tells the player and plays on.
        peer.write("FRIEND  99");
        peer.flush();
        peer.abort();
        QTRY_COMPARE_WITH_TIMEOUT(host.wndNetError.shown, 1, WaitMs);
        const int ticksAtTheError = clock.ticks;
        QTRY_VERIFY_WITH_TIMEOUT(clock.ticks > ticksAtTheError + 3, WaitMs);
        QCOMPARE(host.world.sprites.Unit(1).Left, 888.f);
        QCOMPARE(host.wndNetError.shown, 1);

        const long residentAfter = ResidentKiB();
        qInfo("resident memory: %ld KiB before the flood, %ld KiB after everything", residentBefore,
              residentAfter);
        QVERIFY(host.boxes.shown.empty());
        QCOMPARE(host.program.endedWith, -1);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed memory in quarantine: resident memory says nothing here.
#else
        QVERIFY2(residentAfter - residentBefore < 64 * 1024, "memory grew without bound");
#endif
    }
};

QTEST_MAIN(HostilePeerTest)
#include "tst_hostilepeer.moc"
