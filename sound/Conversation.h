#pragma once

#include "core/Game.h"

// The radio conversations: five lines, each picked from several recorded options, with a list of
// forbidden codes from the data file that rules out combinations that must not be heard.

// At every game start: the option counts of each line, and the forbidden codes.
void InitConversations(Game& game);

// Reads forbiddenCount codes from forbiddenOffset of the data file into ForbiddenCodes(1..n). A
// count outside 1..32767 or an offset below 1 cannot be read and fails.
void ReadForbiddenCodes(Game& game);
