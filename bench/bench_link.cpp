// The game link's delay on loopback: from a mouse move on the guest to the host's Unit(1) moved,
// through the real sockets and handlers of two game windows in one process. Prints the median and
// the 99th percentile over many moves; run by hand:
//   build/bench/bench_link [moves]

#include "Fakes.h"
#include "RealGameWindow.h"
#include "core/Input.h"
#include "core/WndMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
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

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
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
        MouseMove(guest.game, x + guest.world.main.HalfUnitWidth);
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
