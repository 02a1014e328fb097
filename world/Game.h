#pragma once

#include "ports/Ports.h"
#include "ports/Socket.h"
#include "world/Views.h"
#include "world/World.h"

#include <string>

// Port of the game link on both sides.
constexpr int GameLinkPort = 1200;

// The platform's ports a game is built from.
struct GamePorts {
    Screen* screen = nullptr;
    MessageBoxes* boxes = nullptr;
    Random* random = nullptr;
    AudioPlayer* audio = nullptr;
    Program* program = nullptr;
    Files* files = nullptr;
    Browser* browser = nullptr;
};

// The windows a game is built from, as the rules see them, with the timer and sockets they own.
struct GameViews {
    GameWindowView* wndMain = nullptr;
    Timer* MainAutomation = nullptr; // the 50 ms game tick
    Socket* sckNet = nullptr;        // the game link
    Socket* sckServ = nullptr;       // the host's listener
    StartupView* wndStartup = nullptr;
    Socket* sckCheckUpdate = nullptr; // the news and update request
    InterludeView* wndNextLevel = nullptr;
    NetErrorView* wndNetError = nullptr;
    NetworkDialogView* wndNetwork = nullptr;
    ConnectDialogView* frmConnect = nullptr;
    AboutView* wndAbout = nullptr;
};

// Everything a rule may touch: the world, the platform's ports and the windows' views, complete
// from birth. The program builds one from the Qt implementations; each test a fresh one from
// fakes. Building it with a part missing is a fault of the program, and fails at once.
struct Game {
    Game(World& world, const GamePorts& ports, const GameViews& views, int linkPort = GameLinkPort);

    World& world;
    Screen& screen;
    MessageBoxes& boxes;
    Random& random;
    AudioPlayer& audio;
    Program& program;
    Files& files;
    Browser& browser;

    GameWindowView& wndMain;
    Timer& MainAutomation;
    Socket& sckNet;
    Socket& sckServ;
    StartupView& wndStartup;
    Socket& sckCheckUpdate;
    InterludeView& wndNextLevel;
    NetErrorView& wndNetError;
    NetworkDialogView& wndNetwork;
    ConnectDialogView& frmConnect;
    AboutView& wndAbout;

    // The game link's port on both sides; only tests choose another.
    const int linkPort;
    // The host address typed into the connect dialog, for a guest game.
    std::string typedAddress;
};

// The game window's tick is running.
inline bool TickEnabled(const Game& game) {
    return game.MainAutomation.Enabled();
}

// The data file in the program folder, as the level and forbidden-code reads open it.
inline std::string GameFilePath(const Game& game) {
    return ProgramPath(game.program, "\\arcade.dat");
}
