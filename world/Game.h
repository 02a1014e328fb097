#pragma once

#include "ports/Ports.h"
#include "ports/Socket.h"
#include "world/Views.h"
#include "world/World.h"

#include <string>

// Port of the game link on both sides.
constexpr int GameLinkPort = 1200;

// Everything a rule may touch: the world, the platform's ports and the windows' views. The program
// wires one Game to the Qt implementations; each test wires a fresh one to fakes.
struct Game {
    explicit Game(World& w) : world(w) {}

    World& world;
    Screen* screen = nullptr;
    MessageBoxes* boxes = nullptr;
    Random* random = nullptr;
    AudioPlayer* audio = nullptr;
    Program* program = nullptr;
    Files* files = nullptr;

    Timer* MainAutomation = nullptr; // the 50 ms game tick
    Socket* sckNet = nullptr;        // the game link
    Socket* sckServ = nullptr;       // the host's listener

    GameWindowView* wndMain = nullptr;
    StartupView* wndStartup = nullptr;
    InterludeView* wndNextLevel = nullptr;
    NetErrorView* wndNetError = nullptr;
    NetworkDialogView* wndNetwork = nullptr;
    ConnectDialogView* frmConnect = nullptr;
    AboutView* wndAbout = nullptr;

    Browser* browser = nullptr;
    Socket* sckCheckUpdate = nullptr; // the news and update request

    // The host address typed into the connect dialog, for a guest game.
    std::string typedAddress;
    // The game link's port on both sides; only tests choose another.
    int linkPort = GameLinkPort;
};

// The game window's tick is running.
inline bool TickEnabled(const Game& game) {
    return game.MainAutomation->Enabled();
}

// The data file in the program folder, as the level and forbidden-code reads open it.
inline std::string GameFilePath(const Game& game) {
    return ProgramPath(*game.program, "\\arcade.dat");
}
