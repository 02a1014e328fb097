#include "ui/NetworkSetup.h"

#include "core/GameStart.h"
#include "core/Input.h"
#include "ports/Socket.h"

namespace {

void SetMode(World& world, bool isHost) {
    world.Mode.twoPlayersOneComputer = false;
    world.Mode.networkGame = true;
    world.Mode.isHost = isHost;
}

std::string PortTakenText(int port) {
    const std::string taken = "port " + std::to_string(port);
    return "Another program is already using " + taken +
           ", so no network game can be created here. If it is another copy of the game hosting "
           "a game, join that game instead, or close it and create yours again.";
}

} // namespace

void OpenNetworkDialog(Game& game) {
    game.wndStartup.SetEnabled(false);
    if (game.wndNetwork.Show())
        game.wndStartup.SetEnabled(true); // the dialog's load
}

void NetworkDialogClosed(Game& game) {
    game.wndStartup.SetEnabled(true);
}

void ConnectDialogClosed(Game& game) {
    game.wndStartup.SetEnabled(true);
}

void CreateNetworkGame(Game& game) {
    SetMode(game.world, true);
    game.wndNetwork.Close();
    try {
        StartGame(game); // the startup window stays behind the full-screen game window
    } catch (const AddressInUseError& taken) {
        // Another copy of the game hosting on this computer is no reason to end the program.
        game.boxes.Ok(PortTakenText(taken.port));
        LeaveToStartup(game);
    }
}

void JoinNetworkGame(Game& game) {
    game.wndNetwork.Close();
    game.frmConnect.Show();
}

void ConnectToHost(Game& game) {
    SetMode(game.world, false);
    game.typedAddress = game.frmConnect.Address();
    game.wndStartup.Hide();
    game.frmConnect.Hide();
    StartGame(game);
}
