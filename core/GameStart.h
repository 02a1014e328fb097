#pragma once

#include "world/Game.h"

// Begins a game in the mode the front end has set. Callable again after Esc: it repeats the same
// steps over the state the previous game left. A game on one computer starts level 1 and the tick
// at once; a network game waits for its link.
void StartGame(Game& game);
