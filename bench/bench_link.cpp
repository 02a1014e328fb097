// The game link on loopback, through the real sockets and handlers of game windows in one process:
//   - its delay, from a mouse move on the guest to the host's Unit(1) moved: the median and the
//     99th percentile over many moves;
//   - a host's tick under a hostile peer's flood of 10,000 lines a second: the longest tick against
//     its 50 ms, and the longest gap between ticks against the beat of 50 ms.
// Run by scripts/bench, or by hand:
//   build/bench/bench_link [moves]

#include "Fakes.h"
#include "RealGameWindow.h"
#include "core/Input.h"
#include "core/Tick.h"
#include "windows/WndMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One side of a network game with its real game window, timer and sockets.
struct Side : WithRealGameWindow {
    Side(int port, bool host) : WithRealGameWindow(port) {
        world.Mode = GameMode{false, true, host};
        game.typedAddress = "127.0.0.1";
        random.otherwise = 0.5;
        guard.Run([this] { StartGame(game); });
    }
};

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

// Ticks a game every 50 ms itself, timing each tick and the gap since the one before.
struct TimedTicks {
    explicit TimedTicks(Game& game) : game_(game) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(TickMs);
        since_.start();
    }
    void Tick() {
        worstGapMs = std::max(worstGapMs, since_.restart());
        QElapsedTimer took;
        took.start();
        GameTick(game_);
        worstTickUs = std::max(worstTickUs, took.nsecsElapsed() / 1000);
    }
    qint64 worstGapMs = 0, worstTickUs = 0;

private:
    Game& game_;
    QTimer timer_;
    QElapsedTimer since_;
};

int FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

int MeasureDelay(int moves) {
    const int port = FreePort();
    Side host(port, true), guest(port, false);
    if (!WaitFor(
            [&] {
                return host.game.MainAutomation.Enabled() && guest.game.MainAutomation.Enabled();
            },
            5000)) {
        std::fprintf(stderr, "the link did not come up\n");
        return 1;
    }
    // Both ticks run on, as in play; only the guest's ship is steered.
    std::vector<double> micros;
    QElapsedTimer clock;
    for (int i = 0; i < moves; ++i) {
        const float x = 3000.f + static_cast<float>(i % 2000);
        clock.start();
        MouseMove(guest.game, x + guest.world.play.HalfUnitWidth);
        if (!WaitFor([&] { return host.world.sprites.Unit(1).Left == x; }, 1000)) {
            std::fprintf(stderr, "move %d did not arrive\n", i);
            return 1;
        }
        micros.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000);
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    std::printf(
        "link delay over %d moves: median %.0f us, 99th percentile %.0f us, worst %.0f us\n", moves,
        at(0.5), at(0.99), micros.back());
    return 0;
}

// A peer floods a host with lines of every kind for 10 seconds while the host ticks.
int MeasureFlood() {
    const int port = FreePort();
    Side host(port, true);
    QTcpSocket peer;
    peer.connectToHost("127.0.0.1", static_cast<quint16>(port));
    if (!WaitFor([&] { return host.game.MainAutomation.Enabled(); }, 5000)) {
        std::fprintf(stderr, "the flooding peer was not let in\n");
        return 1;
    }
    host.game.MainAutomation.SetEnabled(false); // timed ticks instead
    TimedTicks ticks(host.game);
    const QByteArray lines[] = {"FRIEND  1234\r", "PL_LSR  5000\r", "CREATE  1, 900# 3\r",
                                "DIED\r",         "EN_LSR  7\r",    "CREATE  9, 1e40# 1\r",
                                "GARBAGE\r"};
    QElapsedTimer flood;
    flood.start();
    qint64 sent = 0;
    while (flood.elapsed() < 10000) {
        QByteArray burst;
        while (sent < flood.elapsed() * 10)
            burst += lines[sent++ % 7];
        peer.write(burst);
        WaitFor([] { return false; }, 5);
    }
    peer.write("FRIEND  4321\r");
    if (!WaitFor([&] { return host.world.sprites.Unit(1).Left == 4321.f; }, 10000)) {
        std::fprintf(stderr, "the flood's last line did not arrive\n");
        return 1;
    }
    const double seconds = static_cast<double>(flood.elapsed()) / 1000;
    std::printf("host under a flood of %.0f lines a second: worst tick %lld us (budget %d ms), "
                "worst gap between ticks %lld ms (beat %d ms)\n",
                static_cast<double>(sent + 1) / seconds, static_cast<long long>(ticks.worstTickUs),
                TickMs, static_cast<long long>(ticks.worstGapMs), TickMs);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    if (const int failed = MeasureDelay(moves))
        return failed;
    return MeasureFlood();
}
