#pragma once

#include "world/Game.h"

// Setting up a network game from the startup window's menu: create a game and wait as the host,
// or join one by the host's address. The dialogs are not modal; the startup window is disabled
// while they are up and enabled again whenever they go, so it never stays unusable.

// "Play network game": the choice between creating and joining.
void OpenNetworkDialog(Game& game);
// The player closed the choice, or the address dialog.
void NetworkDialogClosed(Game& game);
void ConnectDialogClosed(Game& game);

// "Create network game": this side hosts and waits for its guest. When another program holds the
// link's port, the player is told so and is back at the startup window.
void CreateNetworkGame(Game& game);
// "Join existing network game": ask for the host's address. Each choice closes the dialog: left
// open behind the game, it would lie under the title window when the player comes back, with the
// keys still on the button they last pressed.
void JoinNetworkGame(Game& game);
// "Connect": this side joins the host at the typed address.
void ConnectToHost(Game& game);
