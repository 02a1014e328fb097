#pragma once

#include "Fakes.h"
#include "platform/FrameClock.h"
#include "windows/WndMain.h"

// A clock for the game window's pictures that stands still until the test moves it.
class FakeFrameClock : public FrameClock {
public:
    double now = 1000;
    double Milliseconds() const override { return now; }
};

// A test game whose game window is the real one, with its tick timer and the link's sockets; every
// other part is the test game's fake. Its `game` hides the test game's own, so the rules run
// against the real window.
struct WithRealGameWindow : TestGame {
    explicit WithRealGameWindow(int linkPort = GameLinkPort)
        : window(game, guard, linkPort), game(world, ports, WindowViews(), linkPort) {}

    WndMain window; // keeps the game built just after it
    Game game;

    // The test game's views with the real window's in place of the fakes.
    GameViews WindowViews() {
        GameViews real = views;
        real.wndMain = &window;
        real.MainAutomation = &window.MainAutomation();
        real.sckNet = &window.sckNet();
        real.sckServ = &window.sckServ();
        return real;
    }
};
