// Two games in one process, each with its real game window, sockets and 50 ms tick, joined over
// the loopback interface through a relay that holds each direction's bytes for a while, in order.
// The battle of the fake link's table, for real: one battle on both screens.

#include "Fakes.h"
#include "RealGameWindow.h"
#include "core/Input.h"
#include "net/GameLink.h"
#include "windows/WndMain.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

namespace {

// Base for the link wait; the wait for both sides to report battle lines adds four relay delays to
// it, so the 300 ms row waits up to 5000 + 4 × 300 = 6200 ms.
constexpr int WaitMs = 5000;

// Listening on port 0 lets the system pick an unused loopback port. The probe closes when it goes
// out of scope, so the port is only likely to stay free. A failed listen gives 0.
int FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Carries one direction's bytes after `delayMs`, in the order they came.
class DelayedPipe : public QObject {
public:
    // Due times count from this clock's start. `from` and `to` are held by reference, so both
    // sockets must outlive the pipe.
    DelayedPipe(QTcpSocket& from, QTcpSocket& to, int delayMs) : to_(to), delayMs_(delayMs) {
        clock_.start();
        timer_.setSingleShot(true);
        // Each readyRead takes everything buffered as one chunk. Every chunk gets the same delay,
        // so the deque stays sorted by due time and bytes leave in the order they came.
        connect(&from, &QTcpSocket::readyRead, this, [this, &from] {
            held_.push_back({clock_.elapsed() + delayMs_, from.readAll()});
            Schedule();
        });
        connect(&timer_, &QTimer::timeout, this, [this] { Pass(); });
    }

private:
    // Only the front chunk arms the single-shot timer, and only when it is idle. A chunk already
    // overdue clamps to 0 ms. For example, front due at 420 with the clock at 350 sets 70 ms.
    void Schedule() {
        if (!held_.empty() && !timer_.isActive())
            timer_.start(
                static_cast<int>(std::max<qint64>(0, held_.front().due - clock_.elapsed())));
    }
    void Pass() {
        // Chunks read close together can fall due by the same expiry, so every due chunk is
        // written, not just one, before re-arming for the next.
        while (!held_.empty() && held_.front().due <= clock_.elapsed()) {
            to_.write(held_.front().bytes);
            held_.pop_front();
        }
        Schedule();
    }
    struct Held {
        qint64 due;
        QByteArray bytes;
    };
    QTcpSocket& to_;
    const int delayMs_;
    QElapsedTimer clock_;
    QTimer timer_;
    std::deque<Held> held_;
};

// Listens where the guest joins and joins the host for it.
struct Relay {
    QTcpServer listener;
    std::unique_ptr<QTcpSocket> guestSide, hostSide;
    // Members are destroyed in reverse order, so the pipes go before the sockets they hold
    // references to.
    std::unique_ptr<DelayedPipe> toHost, toGuest;

    Relay(int hostPort, int delayMs) {
        listener.listen(QHostAddress::LocalHost, 0);
        // Each new connection replaces both sockets and both pipes, dropping any earlier guest.
        QObject::connect(&listener, &QTcpServer::newConnection, [this, hostPort, delayMs] {
            guestSide.reset(listener.nextPendingConnection());
            // Clearing the listener's parenting leaves the socket's lifetime to the unique_ptr
            // alone.
            guestSide->setParent(nullptr);
            hostSide = std::make_unique<QTcpSocket>();
            hostSide->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(hostPort));
            // The pipes are built in the same handler as the sockets, so readyRead is caught from
            // the first byte on either side.
            toHost = std::make_unique<DelayedPipe>(*guestSide, *hostSide, delayMs);
            toGuest = std::make_unique<DelayedPipe>(*hostSide, *guestSide, delayMs);
        });
    }
};

struct Side : WithRealGameWindow {
    // Start-up runs with random.otherwise at 0.5 and no script. The seeded script is set only
    // afterwards, so start-up uses none of its draws, and each side gets its own sequence (seed 11
    // or 23).
    Side(int port, bool host, const std::string& address = {}) : WithRealGameWindow(port) {
        world.Mode = GameMode{false, true, host};
        game.typedAddress = address;
        random.otherwise = 0.5;
        guard.Run([this] { StartGame(game); });
        random.otherwise.reset();
        random.script = Dice(host ? 11 : 23);
        random.otherwise = 0.5;
    }
    // A 32-bit linear congruential step with unsigned wraparound. Dropping the low 8 bits and
    // taking mod 10000 gives draws from 0 to 0.9999 in steps of 0.0001, the same on every run for
    // a seed.
    static std::deque<double> Dice(unsigned seed) {
        std::deque<double> draws;
        for (int i = 0; i < 100000; ++i) {
            seed = seed * 1103515245u + 12345u;
            draws.push_back(static_cast<double>((seed >> 8) % 10000) / 10000.0);
        }
        return draws;
    }
    bool Playing() const { return window.isVisible() && game.MainAutomation.Enabled(); }
};

} // namespace

class RelayBattleTest : public QObject {
    Q_OBJECT
private slots:
    void twoCopiesShowOneBattleThroughADelayingRelay_data() {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("no delay") << 0;
        QTest::newRow("100 ms each way") << 100;
        QTest::newRow("300 ms each way") << 300;
    }
    // The host listens on `port` while the guest joins the relay's port, so every byte between
    // them passes through the two delaying pipes.
    void twoCopiesShowOneBattleThroughADelayingRelay() {
        QFETCH(int, delayMs);
        const int port = FreePort();
        Side host(port, true);
        Relay relay(port, delayMs);
        Side guest(relay.listener.serverPort(), false, "127.0.0.1");
        QTRY_VERIFY_WITH_TIMEOUT(host.world.link.peerSpeaksBattle &&
                                     guest.world.link.peerSpeaksBattle,
                                 WaitMs + 4 * delayMs);

        // Both players sweep and fire, ten times a second, for 12 s; the gaps between the two
        // screens' enemies are sampled as they play.
        std::vector<double> gaps;
        QElapsedTimer played;
        played.start();
        int beat = 0;
        while (played.elapsed() < 12000) {
            QTest::qWait(100);
            ++beat;
            for (Side* side : {&host, &guest}) {
                // The 17-beat offset keeps the two sweeps apart. Since sin stays within ±1, the
                // mouse moves between 2400 and 26400.
                const double sweep = std::sin((beat + (side == &host ? 0 : 17)) / 9.0);
                side->guard.Run([&] {
                    MouseMove(side->game, static_cast<float>(14400 + 12000 * sweep));
                    KeyDown(side->game, KeyEnter);
                });
            }
            const World& h = host.world;
            const World& g = guest.world;
            // Slots come from the host's world and index both worlds alike, with slot 0 skipped. A
            // gap is recorded only when both sprites are visible and the kinds match, and it is
            // the larger of the horizontal and vertical distances.
            for (int slot = std::max<int>(h.FirstLiveEnemy, 1); slot <= h.SpawnCount; ++slot) {
                const Sprite* a = h.Enemies(slot).image.Find();
                const Sprite* b = g.Enemies(slot).image.Find();
                if (a && b && a->Visible && b->Visible &&
                    h.Enemies(slot).kind == g.Enemies(slot).kind)
                    gaps.push_back(
                        std::max(std::fabs(a->Left - b->Left), std::fabs(a->Top - b->Top)));
            }
        }
        // The ticks stop; whatever is on its way arrives.
        host.game.MainAutomation.SetEnabled(false);
        guest.game.MainAutomation.SetEnabled(false);
        // Two delays plus 300 ms lets bytes still held in the pipes arrive before the counts are
        // compared.
        QTest::qWait(2 * delayMs + 300);

        QVERIFY(gaps.size() > 50);
        std::sort(gaps.begin(), gaps.end());
        // For an even count this takes the upper middle; for example, 60 gaps give index 30.
        const double median = gaps[gaps.size() / 2];
        qInfo("%d ms each way: enemies %.0f twips apart (median), %.0f at worst, kills %d and %d",
              delayMs, median, gaps.back(), host.world.KillCount, guest.world.KillCount);
        // Within two ticks of an enemy's way: the two copies' ticks fall at different moments.
        QVERIFY2(median <= 2 * 130, qPrintable(QString::number(median)));
        QVERIFY(host.world.KillCount > 0);
        QCOMPARE(guest.world.KillCount, host.world.KillCount);
        // Lives are compared crosswise: the guest's player 1 against the host's player 0, and the
        // reverse.
        QCOMPARE(guest.world.Players(1).lives, host.world.Players(0).lives);
        QCOMPARE(guest.world.Players(0).lives, host.world.Players(1).lives);
        QCOMPARE(host.wndNetError.shown + guest.wndNetError.shown, 0);
    }
};

// QTEST_MAIN gives the test a full application and event loop, which the real windows, sockets and
// timers above rely on.
QTEST_MAIN(RelayBattleTest)
#include "tst_relaybattle.moc"
