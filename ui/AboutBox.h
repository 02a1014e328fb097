#pragma once

#include "world/Game.h"

// "About the game...": the startup window takes no input while the about box is up.
void OpenAbout(Game& game);
// OK: the startup window takes input again; the box hides, its film running on unseen.
void CloseAbout(Game& game);
