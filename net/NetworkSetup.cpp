#include "net/NetworkSetup.h"

#include "core/GameStart.h"

namespace {

void SetMode(World& world, bool isHost) {
    world.Mode.twoPlayersOneComputer = false;
    world.Mode.networkGame = true;
    world.Mode.isHost = isHost;
}

} // namespace

void OpenNetworkDialog(Game& game) {
    game.wndStartup->SetEnabled(false);
    if (game.wndNetwork->Show())
        game.wndStartup->SetEnabled(true); // the dialog's load
}

void NetworkDialogClosed(Game& game) {
    game.wndStartup->SetEnabled(true);
}

void ConnectDialogClosed(Game& game) {
    game.wndStartup->SetEnabled(true);
}

void CreateNetworkGame(Game& game) {
    SetMode(game.world, true);
    game.wndNetwork->Hide();
    StartGame(game); // the startup window stays behind the full-screen game window
}

void JoinNetworkGame(Game& game) {
    game.frmConnect->Show();
}

void ConnectToHost(Game& game) {
    SetMode(game.world, false);
    game.typedAddress = game.frmConnect->Address();
    game.wndStartup->Hide();
    game.frmConnect->Hide();
    StartGame(game);
}
