/*
 * Builds the Game from the world, ports and views, turning each pointer into a reference through
 * Required. A null part throws invalid_argument at once, naming the part.
 */
#include "world/Game.h"

#include <stdexcept>

namespace {

// A part the game is built without: the program's wiring is wrong, not anything a player did.
template <typename Part> Part& Required(Part* part, const char* name) {
    if (!part)
        throw std::invalid_argument(std::string("a game built without its ") + name);
    return *part;
}

} // namespace

// Members initialise in declaration order, which this list follows, so the first null part in that
// order is the one reported.
Game::Game(World& world, const GamePorts& ports, const GameViews& views, int linkPort)
    : world(world), screen(Required(ports.screen, "screen")), boxes(Required(ports.boxes, "boxes")),
      random(Required(ports.random, "random numbers")), audio(Required(ports.audio, "audio")),
      program(Required(ports.program, "program")), files(Required(ports.files, "files")),
      browser(Required(ports.browser, "browser")), wndMain(Required(views.wndMain, "game window")),
      MainAutomation(Required(views.MainAutomation, "tick timer")),
      sckNet(Required(views.sckNet, "link socket")), sckServ(Required(views.sckServ, "listener")),
      wndStartup(Required(views.wndStartup, "startup window")),
      sckCheckUpdate(Required(views.sckCheckUpdate, "news socket")),
      wndNextLevel(Required(views.wndNextLevel, "interlude")),
      wndNetError(Required(views.wndNetError, "link notice")),
      wndNetwork(Required(views.wndNetwork, "network dialog")),
      frmConnect(Required(views.frmConnect, "connect dialog")),
      wndAbout(Required(views.wndAbout, "about box")), linkPort(linkPort) {}
